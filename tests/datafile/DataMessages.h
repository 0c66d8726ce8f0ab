#pragma once
// The message a text or a file is refused with, or "<no error>" when it reads.
#include "datafile/DataFile.h"
#include "model/ItemList.h"

#include <cstddef>
#include <string>
#include <string_view>

inline std::string ParseMessage(std::u16string_view Text, std::size_t Max = MaxItems) {
    try {
        ParseDataText(Text, Max);
    } catch (const EDataFileError& e) {
        return e.what();
    }
    return "<no error>";
}

inline std::string ReadMessage(const std::string& Path) {
    try {
        ReadDataFile(Path, MaxItems);
    } catch (const EDataFileError& e) {
        return e.what();
    }
    return "<no error>";
}
