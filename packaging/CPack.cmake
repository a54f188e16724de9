# The Debian package: what cmake --install lays out under /usr, with the
# dependencies dpkg-shlibdeps finds for the program's shared libraries.
# scripts/package builds it.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tessaron)
set(CPACK_PACKAGE_VENDOR "The Tessaron project")
set(CPACK_PACKAGE_CONTACT "Tessaron maintainers <maintainers@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${TESSARON_SUMMARY}")
set(CPACK_PACKAGE_DESCRIPTION [=[
Tessaron shows the 64 codons as the vertices of a six-dimensional Boolean
hypercube, drawn in 3-D: every codon carries a six-bit Gray-code label, and
two codons are joined exactly when their labels differ in one bit.
It loads nucleotide and amino-acid alignments (its own text, FASTA, Clustal,
PHYLIP, NEXUS, Stockholm), lights the current codon with its neighbours,
labels the model with codon and amino-acid properties, and writes pictures
and reports.]=])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TESSARON_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Not found through the shared libraries: the fonts the pictures are drawn
# in, and the opener of the manual.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
include(CPack)
