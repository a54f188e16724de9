#pragma once

#include <xlsxwriter.h>

#include <QString>

// libxlsxwriter, loaded when the first workbook is written rather than with
// the program: a start with both workbooks in place only reads them, and the
// library, with the cryptography library it brings, is a good part of what a
// start spends loading libraries. The functions are those the workbook
// writer calls, with libxlsxwriter's own signatures.
struct XlsxWriterLibrary {
    decltype(&::workbook_new) workbook_new = nullptr;
    decltype(&::workbook_add_worksheet) workbook_add_worksheet = nullptr;
    decltype(&::workbook_close) workbook_close = nullptr;
    decltype(&::worksheet_write_string) worksheet_write_string = nullptr;
    decltype(&::worksheet_write_number) worksheet_write_number = nullptr;
    decltype(&::worksheet_write_boolean) worksheet_write_boolean = nullptr;
    decltype(&::worksheet_write_formula_num) worksheet_write_formula_num = nullptr;
    decltype(&::worksheet_write_formula_str) worksheet_write_formula_str = nullptr;
    decltype(&::lxw_strerror) lxw_strerror = nullptr;

    // The library, loaded on the first call; raises a TessaronError that
    // names the library and the loader's reason when it cannot be loaded.
    static const XlsxWriterLibrary& get();
    // Whether the library is loaded in the process (for tests).
    static bool loaded();
};
