// The command line of a document: text runs as if typed. A blank or a line feed ends an input;
// a system variable's name followed by its value sets it; "vbastmt" runs one statement, ended by
// a line feed. The whole text is understood first, so a text with any fault changes nothing.
#pragma once

#include <string>
#include <vector>

namespace drawsrv {

struct CommandAction {
    enum class Kind { SetVariable, OpenDrawing, SaveActiveAs };
    Kind kind = Kind::SetVariable;
    std::string name;       // SetVariable: upper-case name
    std::string value;      // SetVariable: the value as typed (checked)
    bool applicationWide = false;  // SetVariable: a variable of the application, not the drawing
    std::string path;       // OpenDrawing, SaveActiveAs: UTF-8
};

// The actions of a command text, in order. Throws ServerError describing the first fault: an
// unknown command or statement, a value out of range, a path with a control character, a
// statement not ended by a line feed.
std::vector<CommandAction> ParseCommandLine(const std::wstring& text);

}  // namespace drawsrv
