// The automation objects of the drawing server: the application, its state object, the
// documents collection, a document, its model space and the entities. Each holds the model's
// values it stands for; the entity objects are made fresh each time an entity is handed out.
#pragma once

#include <memory>

#include "acad/AutoCAD_TLB.h"
#include "server/automation/AppState.h"
#include "server/entities/Model.h"

namespace drawsrv {

// What every server object answers about itself (found with dynamic_cast from an interface).
class ServerNode {
public:
    virtual ~ServerNode() = default;
    virtual std::shared_ptr<Document> NodeDocument() const { return nullptr; }
    virtual std::shared_ptr<Entity> NodeEntity() const { return nullptr; }
};

// The server node behind an interface pointer, or null for a foreign object.
ServerNode* NodeOf(IUnknown* object);

// The application object (one per running application).
HRESULT CreateApplication(REFIID riid, void** ppv);

// A document object for the document.
ComPtr<IAcadDocument> NewDocumentObject(const std::shared_ptr<Document>& doc);
// A model space object for the document.
ComPtr<IAcadModelSpace> NewModelSpaceObject(const std::shared_ptr<Document>& doc);
// An entity object of the entity's kind, as its dispatch interface.
ComPtr<IDispatch> NewEntityObject(const std::shared_ptr<Document>& doc, const std::shared_ptr<Entity>& entity);

// The live document a document-level object stands for; throws when the application was shut
// down or the document closed.
void CheckDocument(const Document& doc, unsigned generation);

// --- Arguments ---------------------------------------------------------------------------------
// A vertex list: an array of doubles, three per vertex (x, y, z), at least `minVertices`.
std::vector<Vec2> VertexListArg(const VARIANT& v, std::size_t minVertices, const char* what);
// A point: an array of three doubles.
Vec2 PointArg(const VARIANT& v, const char* what);
double FiniteArg(double v, const char* what);
double PositiveArg(double v, const char* what);
// The entities of a dispatch array (by reference or owned), each of this document.
std::vector<std::shared_ptr<Entity>> EntityListArg(const VARIANT& v, const Document& doc, const char* what);
// A boundary curve of an entity (polyline, arc or circle); throws naming the element otherwise.
geo::Curve CurveOf(const Entity& e, std::size_t index, const char* what);

}  // namespace drawsrv
