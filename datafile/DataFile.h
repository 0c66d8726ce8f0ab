#pragma once
// Items in and out of text: the data file that spreadsheets export and read, and the clipboard's
// two-column form. Plain C++, no Qt.
//
// Reading is all or nothing: either every line of the text is understood and the items come
// back, or an EDataFileError says which line and text were not, and nothing is returned.

#include <cstddef>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class EDataFileError : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct TDataItems {
    std::vector<double> X;
    std::vector<double> Y;
    // The names of the two columns when the text begins with a header of two fields, else empty.
    std::u16string TitleX;
    std::u16string TitleY;
};

// A value as the messages quote it: „…“, its first 60 characters, every character visible.
std::string QuotedValue(std::u16string_view Text);

struct TItemList;
// Adds the items at the end of the list, as one Add and Save each would; the caller has checked
// that they fit.
void AppendItems(TItemList& List, const TDataItems& Items);

// Decoded text (lines ended by CR LF, CR or LF) to items. The separator is a tab, else a
// semicolon, else a comma, whichever occurs first in that order of preference outside double
// quotes anywhere in the text. A first line none of whose fields reads as a number is a header;
// blank lines, and lines whose fields are all empty (a spreadsheet's empty row, ";"), are skipped.
// Throws EDataFileError with a message such as "Řádek 7: „abc“ není reálné číslo." when a line is
// not two numbers, a value is out of range, or there are more than MaxCount items; the quoted
// text shows its control characters written out ("\0", "\x1b"). An empty text, or one of blank
// lines only, is an error; a header alone gives no items.
TDataItems ParseDataText(std::u16string_view Text, std::size_t MaxCount);

// The file's bytes, decoded as the program's texts are, through ParseDataText. Every message
// names the file by its full path; a file that cannot be read keeps the system's reason.
TDataItems ReadDataFile(const std::string& Path, std::size_t MaxCount);

// The data file: UTF-8 without a mark, CR LF, the header and semicolons under a decimal comma,
// commas under a decimal point, then one item per line. The header is the column names given,
// quoted where they need it, so that they read back as they are; "X;Y" ("X,Y") where none are
// given or they would not read back as a header. Each value is the shortest text that reads back
// as the same double, with the given decimal separator.
std::string FormatDataText(std::span<const double> X, std::span<const double> Y, char16_t DecimalSeparator,
                           std::u16string_view TitleX = {}, std::u16string_view TitleY = {});

// The clipboard's form, which spreadsheets paste into two columns: a header "X<tab>Y", one item
// per line separated by a tab, CR LF; values as in FormatDataText.
std::u16string FormatClipboardText(std::span<const double> X, std::span<const double> Y,
                                   char16_t DecimalSeparator);
