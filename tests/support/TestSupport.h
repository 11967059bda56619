// Helpers shared by the tests: output folders and the outside programs that check DXF files.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

// A fresh, empty folder for one test's files under the build's test-output folder. Every DXF
// written there is checked with ezdxf once more at the end of a full test run.
std::filesystem::path FreshOutputDir(const std::string& name);

struct ToolResult {
    int exitCode = -1;
    std::string output;  // standard output and error together
};
// Runs a program with arguments (no shell), with a time limit in seconds.
ToolResult RunTool(const std::vector<std::string>& argv, int timeoutSeconds = 120);

// ezdxf (Debian python3-ezdxf under /usr/bin/python3) and LibreCAD, when installed.
bool EzdxfAvailable();
bool LibreCadAvailable();
// Loads the file strictly and audits it: exit code 0 when there are no errors and no fixes.
ToolResult EzdxfCheck(const std::filesystem::path& dxf);
// Converts the file to PDF with LibreCAD's console converter; the PDF must exist afterwards.
ToolResult LibreCadToPdf(const std::filesystem::path& dxf, const std::filesystem::path& pdf);
// Renders the file to PNG with ezdxf's drawing add-on (for looking at it).
ToolResult EzdxfDrawPng(const std::filesystem::path& dxf, const std::filesystem::path& png);

// The source tree (for tools/dxf_check.py and the templates).
std::filesystem::path SourceDir();

}  // namespace testsupport
