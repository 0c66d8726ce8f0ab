#pragma once
// One form for every failure to load a text, whichever step failed.

#include "textfile/TextFile.h"

#include <new>
#include <stdexcept>
#include <string>
#include <utility>

// The failure to load the text at Path: Soubor "<full path>" nelze otevřít. <Reason>
ETextFileError TextFileFailure(const std::string& Path, const std::string& Reason);

inline constexpr const char* OutOfMemoryReason = "Nedostatek paměti";

// Runs one step of loading the text at Path. Whatever fails in it becomes an ETextFileError naming
// the file and a reason, running out of memory included, so the user learns which text failed.
template <typename Step> void LoadingTextFile(const std::string& Path, Step&& Run) {
    try {
        std::forward<Step>(Run)();
    } catch (const ETextFileError&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw TextFileFailure(Path, OutOfMemoryReason);
    } catch (const std::length_error&) {
        throw TextFileFailure(Path, OutOfMemoryReason);
    } catch (...) {
        throw TextFileFailure(Path, "Neznámá chyba");
    }
}
