// Drawings as AutoCAD 2004 DXF files: the writer (header, tables, blocks, entities, objects)
// and the reader (our own files and the common entities of other programs' files).
#pragma once

#include <memory>
#include <string>

#include "server/entities/Model.h"

namespace drawsrv {

// The DXF text of a document. Every handle of the file is assigned here, in one pass; each
// entity's handle is kept in Entity::handle.
std::string WriteDxf(Document& doc);

// Writing a drawing under a name (UTF-8 path) never leaves part of a drawing under it: the
// complete text goes into a temporary file beside it, which then replaces the file in one step.
// Every failure throws ServerError naming the path and saying why.
//
// A drawing is the program's output: another user's drawing under the name is written in place
// where the running user may write it, and otherwise replaced where the folder lets the user
// replace it, the user its new owner.
//
// Refuses a name that cannot be written: its folder is missing or not writable, a folder has
// the name, the user's own file under the name may not be written by the user, another user's
// may be neither written nor replaced, or the name is another user's link.
void CheckDrawingTarget(const std::string& path);
// The document's complete DXF text, waiting beside `path` to be put in place.
std::unique_ptr<PendingFile> WriteDxfBeside(Document& doc, const std::string& path);
void PutDrawingInPlace(PendingFile& file);
// All three: the document replaces the file under `path` now.
void SaveDxf(Document& doc, const std::string& path);

// Reads a DXF file into a new document (not yet in any application). Throws ServerError with a
// description naming the file when it is missing, unreadable or malformed.
std::shared_ptr<Document> LoadDxf(const std::string& path);
// The same from DXF text in memory (`name` appears in error descriptions).
std::shared_ptr<Document> ParseDxf(std::string_view text, const std::string& name);

}  // namespace drawsrv
