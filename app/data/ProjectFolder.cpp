// The check of the project's folder, declared with the shell globals.
#include "app/data/DesignParams.h"

#include <cstdio>
#include <string_view>

#include "platform/com/CodePage1251.h"
#include "platform/com/Com.h"

namespace {

// The name with every byte that is not part of a well-formed UTF-8 character written as \xFF.
std::string Visible(std::string_view name) {
    std::string shown;
    for (std::size_t i = 0; i < name.size();) {
        const std::size_t start = i;
        NextUtf8CodePoint(name, i);
        if (IsUtf8(name.substr(start, i - start))) {
            shown += name.substr(start, i - start);
            continue;
        }
        // A broken sequence: its first byte as a code, the bytes after it read again.
        char code[8];
        std::snprintf(code, sizeof code, "\\x%02X", static_cast<unsigned>(static_cast<unsigned char>(name[start])));
        shown += code;
        i = start + 1;
    }
    return shown;
}

}  // namespace

void CheckProjectFolder(const std::string& projectFileName) {
    // A '/' never stands inside a UTF-8 sequence, so the folder is checked on its own.
    const std::size_t slash = projectFileName.find_last_of('/');
    const std::string_view folder =
        slash == std::string::npos ? std::string_view() : std::string_view(projectFileName).substr(0, slash);
    if (IsUtf8(folder)) return;
    throw EProjectFolderError("Имя папки проекта «" + Visible(folder) +
                              "» не в кодировке UTF-8: чертежи не могут быть сохранены в ней. "
                              "Переименуйте папку или сохраните проект в другой.");
}
