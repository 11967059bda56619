// Drawings as AutoCAD 2004 DXF files: the writer (header, tables, blocks, entities, objects)
// and the reader (our own files and the common entities of other programs' files).
#pragma once

#include <memory>
#include <string>

#include "server/Model.h"

namespace drawsrv {

// The DXF text of a document. Every handle of the file is assigned here, in one pass; each
// entity's handle is kept in Entity::handle.
std::string WriteDxf(Document& doc);

// Writes the document to a file (UTF-8 path). Throws ServerError naming the path when the
// folder does not exist or cannot be written.
void SaveDxf(Document& doc, const std::string& path);

// Reads a DXF file into a new document (not yet in any application). Throws ServerError with a
// description naming the file when it is missing, unreadable or malformed.
std::shared_ptr<Document> LoadDxf(const std::string& path);
// The same from DXF text in memory (`name` appears in error descriptions).
std::shared_ptr<Document> ParseDxf(std::string_view text, const std::string& name);

// The arrowhead type of a block name ("_DOTSMALL" ...), 0 for an unknown one.
int ArrowheadOfBlock(const std::string& name);

}  // namespace drawsrv
