#pragma once
// PDF files put together with libqpdf, in place of the split/merge component of the original
// installation: the same operations, the same argument texts, and failures as exceptions.

#include <QString>
#include <QStringList>

#include <stdexcept>

namespace pdf {

class EPdfError : public std::runtime_error
{
public:
    explicit EPdfError(const QString& m) : std::runtime_error(m.toStdString()) {}
};

// Writes output with the pages of the inputs, in their order. Fonts and pictures that are the same
// in several inputs are stored once, and subsets of one TrueType font as one font with the glyphs
// of all. An input that is missing or not a PDF, or an output that cannot be written, raises
// EPdfError naming the file.
void mergeFiles(const QStringList& inputs, const QString& output);
int pageCount(const QString& file);

// The component's interface: file lists as texts joined by "|".
class IPDFSplitMerge
{
public:
    void Merge(const QString& strInFiles, const QString& strOutFile);
    int GetNumberOfPages(const QString& strFileName);
    // Writes every page of strInFile to its own file, strOutFilePrefix + number + ".pdf".
    void Split(const QString& strInFile, const QString& strOutFilePrefix);
};

} // namespace pdf
