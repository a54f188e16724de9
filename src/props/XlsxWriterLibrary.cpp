/*
 * Loads the spreadsheet library at run time and hands out its functions as a table of pointers.
 * The first get() runs load() once for the process; success or failure is kept, so later calls
 * return the same table or throw the same message without another attempt. loaded() stands apart
 * from this and only asks the system whether the library is in memory.
 */
#include "props/XlsxWriterLibrary.h"

#include "model/TessaronError.h"

#include <dlfcn.h>
#include <mutex>

namespace {

struct Loaded {
    XlsxWriterLibrary library;
    QString failure; // empty when loaded
};

// A name that is not found leaves the pointer null and returns false.
template <class F> bool resolve(void* handle, const char* name, F& to) {
    to = reinterpret_cast<F>(dlsym(handle, name));
    return to != nullptr;
}

Loaded load() {
    Loaded out;
    // The library's own name (its soname), as the build found it.
    void* handle = dlopen(TESSARON_XLSXWRITER_SONAME, RTLD_NOW | RTLD_LOCAL);
    // dlerror() can return null, hence the fallback text. The reason is copied into the QString at
    // once, as later dl calls may overwrite it.
    if (!handle) {
        const char* reason = dlerror();
        out.failure = QStringLiteral("%1 cannot be loaded: %2")
                          .arg(QLatin1String(TESSARON_XLSXWRITER_SONAME),
                               QString::fromLocal8Bit(reason ? reason : "unknown reason"));
        return out;
    }
    XlsxWriterLibrary& l = out.library;
    const char* missing = nullptr;
    // The chain stops at the first function not found, so the message names just that one.
    if (!resolve(handle, "workbook_new", l.workbook_new))
        missing = "workbook_new";
    else if (!resolve(handle, "workbook_add_worksheet", l.workbook_add_worksheet))
        missing = "workbook_add_worksheet";
    else if (!resolve(handle, "workbook_close", l.workbook_close))
        missing = "workbook_close";
    else if (!resolve(handle, "worksheet_write_string", l.worksheet_write_string))
        missing = "worksheet_write_string";
    else if (!resolve(handle, "worksheet_write_number", l.worksheet_write_number))
        missing = "worksheet_write_number";
    else if (!resolve(handle, "worksheet_write_boolean", l.worksheet_write_boolean))
        missing = "worksheet_write_boolean";
    else if (!resolve(handle, "worksheet_write_formula_num", l.worksheet_write_formula_num))
        missing = "worksheet_write_formula_num";
    else if (!resolve(handle, "worksheet_write_formula_str", l.worksheet_write_formula_str))
        missing = "worksheet_write_formula_str";
    else if (!resolve(handle, "lxw_strerror", l.lxw_strerror))
        missing = "lxw_strerror";
    if (missing) {
        out.failure = QStringLiteral("%1 has no %2")
                          .arg(QLatin1String(TESSARON_XLSXWRITER_SONAME), QLatin1String(missing));
        // Clears the pointers already resolved, which would lead into unmapped code after
        // dlclose().
        out.library = XlsxWriterLibrary();
        dlclose(handle);
    }
    // Loaded, it stays for the life of the process.
    return out;
}

std::once_flag once;
const Loaded* loadedLibrary = nullptr;

const Loaded& library() {
    // Never deleted, so references from get() stay valid even while static objects are destroyed
    // at exit.
    std::call_once(once, [] { loadedLibrary = new Loaded(load()); });
    return *loadedLibrary;
}

} // namespace

const XlsxWriterLibrary& XlsxWriterLibrary::get() {
    const Loaded& l = library();
    if (!l.failure.isEmpty()) throw TessaronError(l.failure);
    return l.library;
}

bool XlsxWriterLibrary::loaded() {
    // RTLD_NOLOAD loads nothing: it yields a handle only if the library is already there, whoever
    // loaded it.
    void* handle = dlopen(TESSARON_XLSXWRITER_SONAME, RTLD_NOW | RTLD_NOLOAD);
    if (handle) dlclose(handle); // only asked: the count goes back
    return handle != nullptr;
}
