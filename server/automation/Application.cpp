// The application, its state object, the documents collection, a document with its command
// line, and the model space that creates the entities.
#include <cmath>
#include <exception>
#include <memory>

#include "server/automation/ComObjects.h"
#include "server/automation/CommandLine.h"
#include "server/dxf/Text.h"
#include "server/file/File.h"

namespace drawsrv {

namespace {

// An object of the application (not of one document): valid while its generation runs.
void CheckApplication(unsigned generation) {
    if (generation != State().generation) Fail("Приложение AutoCAD закрыто: этот объект больше не действителен");
}

std::shared_ptr<Document> NewBlankDocument() {
    auto doc = std::make_shared<Document>();
    doc->id = NextObjectId();
    doc->variables["MEASUREMENT"] = "1";
    return doc;
}

std::shared_ptr<Document> OpenDrawingFile(const std::string& path) {
    auto doc = LoadDxf(path);
    doc->id = NextObjectId();
    return doc;
}

// SaveAs: the drawing takes the name, and what it holds now waits beside the file. The file
// itself is replaced only by the next Save, or by this content when the drawing is closed
// without one, so an earlier drawing under the name stays whole until a complete one replaces
// it. A name the drawing cannot be written under is refused at once.
void SaveActiveAs(Document& doc, const std::string& path) {
    CheckDrawingTarget(path);
    std::unique_ptr<PendingFile> pending = WriteDxfBeside(doc, path);
    // What was waiting under another name is written there first, as it was saved.
    if (doc.pendingSave && doc.pendingSave->Target() != path) PutDrawingInPlace(*doc.pendingSave);
    doc.pendingSave = std::move(pending);
    doc.fileName = path;
}

// ---------------------------------------------------------------------------------------------
class ModelSpaceObject final : public ComObject<IAcadModelSpace>, public ServerNode {
public:
    explicit ModelSpaceObject(std::shared_ptr<Document> doc) : doc_(std::move(doc)), generation_(State().generation) {}
    std::shared_ptr<Document> NodeDocument() const override { return doc_; }

    HRESULT AddPolyline(const VARIANT& vertices, IAcadPolyline** polyline) override {
        const SafeArray* a = vertices.Array();
        return Call("AddPolyline " + std::to_string(a ? a->Count() / 3 : 0), [&] {
            NeedOut(polyline);
            *polyline = nullptr;
            Live();
            const auto points = VertexListArg(vertices, 2, "Полилиния");
            PolylineData p;
            p.vertices.reserve(points.size());
            for (Vec2 v : points) p.vertices.push_back({v, 0.0});
            *polyline = Hand<IAcadPolyline>(New(std::move(p)));
        });
    }
    HRESULT AddArc(const VARIANT& center, double radius, double startAngle, double endAngle, IAcadArc** arc) override {
        return Call("AddArc", [&] {
            NeedOut(arc);
            *arc = nullptr;
            Live();
            ArcData d;
            d.center = PointArg(center, "Центр дуги");
            d.radius = PositiveArg(radius, "Радиус дуги");
            d.startAngle = NormalizeAngle(FiniteArg(startAngle, "Начальный угол дуги"));
            d.endAngle = NormalizeAngle(FiniteArg(endAngle, "Конечный угол дуги"));
            *arc = Hand<IAcadArc>(New(d));
        });
    }
    HRESULT AddCircle(const VARIANT& center, double radius, IAcadCircle** circle) override {
        return Call("AddCircle", [&] {
            NeedOut(circle);
            *circle = nullptr;
            Live();
            CircleData d;
            d.center = PointArg(center, "Центр окружности");
            d.radius = PositiveArg(radius, "Радиус окружности");
            *circle = Hand<IAcadCircle>(New(d));
        });
    }
    HRESULT AddMText(const VARIANT& insertionPoint, double width, const wchar_t* text, IAcadMText** mtext) override {
        const std::wstring w = text ? text : L"";
        return Call("AddMText " + JournalText(w), [&] {
            NeedOut(mtext);
            *mtext = nullptr;
            Live();
            MTextData m;
            m.insertion = PointArg(insertionPoint, "Точка вставки текста");
            m.width = FiniteArg(width, "Ширина текста");
            if (m.width < 0.0)
                FailArgument("Ширина текста не может быть отрицательной (передано " + FormatNumber(width) + ")");
            // A line break typed into the text is AutoCAD's paragraph break.
            std::wstring t;
            for (std::size_t i = 0; i < w.size(); ++i) {
                if (w[i] == L'\r' && i + 1 < w.size() && w[i + 1] == L'\n') continue;
                if (w[i] == L'\n' || w[i] == L'\r')
                    t += L"\\P";
                else
                    t.push_back(w[i]);
            }
            m.text = ToDrawingText(t);
            *mtext = Hand<IAcadMText>(New(std::move(m)));
        });
    }
    HRESULT AddLeader(const VARIANT& points, IAcadEntity* annotation, int leaderType, IAcadLeader** leader) override {
        return Call("AddLeader " + std::to_string(leaderType), [&] {
            NeedOut(leader);
            *leader = nullptr;
            Live();
            LeaderData l;
            const auto p = VertexListArg(points, 2, "Выноска");
            l.points.assign(p.begin(), p.end());
            if (leaderType < acLineNoArrow || leaderType > acSplineWithArrow)
                FailArgument("Вид выноски " + std::to_string(leaderType) + " недопустим: допустимы 0–3");
            if (annotation) {
                ServerNode* node = NodeOf(annotation);
                if (!node || node->NodeDocument() != doc_) FailArgument("Надпись выноски не принадлежит этому чертежу");
            }
            l.leaderType = leaderType;
            *leader = Hand<IAcadLeader>(New(std::move(l)));
        });
    }
    HRESULT AddDimRotated(const VARIANT& ext1, const VARIANT& ext2, const VARIANT& dimLine, double rotation,
                          IAcadDimRotated** dim) override {
        return Call("AddDimRotated " + JournalNumber(rotation), [&] {
            NeedOut(dim);
            *dim = nullptr;
            Live();
            DimensionData d;
            d.kind = DimKind::Rotated;
            d.ext1 = PointArg(ext1, "Начало первой выносной линии");
            d.ext2 = PointArg(ext2, "Начало второй выносной линии");
            d.dimLine = PointArg(dimLine, "Положение размерной линии");
            d.rotation = NormalizeAngle(FiniteArg(rotation, "Угол размера"));
            d.textPosition = d.dimLine;
            *dim = Hand<IAcadDimRotated>(New(std::move(d)));
        });
    }
    HRESULT AddDimRadial(const VARIANT& center, const VARIANT& chordPoint, double leaderLength,
                         IAcadDimRadial** dim) override {
        return Call("AddDimRadial", [&] {
            NeedOut(dim);
            *dim = nullptr;
            Live();
            DimensionData d;
            d.kind = DimKind::Radial;
            d.center = PointArg(center, "Центр радиуса");
            d.chord = PointArg(chordPoint, "Точка на дуге");
            if (geo::Distance(d.center, d.chord) == 0.0)
                FailArgument("Точка на дуге совпадает с центром: радиус равен нулю");
            d.leaderLength = FiniteArg(leaderLength, "Длина выноски");
            d.textPosition = d.DefaultTextPosition();
            *dim = Hand<IAcadDimRadial>(New(std::move(d)));
        });
    }
    HRESULT AddDimDiametric(const VARIANT& chordPoint, const VARIANT& farChordPoint, double leaderLength,
                            IAcadDimDiametric** dim) override {
        return Call("AddDimDiametric", [&] {
            NeedOut(dim);
            *dim = nullptr;
            Live();
            DimensionData d;
            d.kind = DimKind::Diametric;
            d.chord = PointArg(chordPoint, "Первая точка диаметра");
            d.farChord = PointArg(farChordPoint, "Вторая точка диаметра");
            if (geo::Distance(d.chord, d.farChord) == 0.0) FailArgument("Точки диаметра совпадают: диаметр равен нулю");
            d.leaderLength = FiniteArg(leaderLength, "Длина выноски");
            d.textPosition = d.DefaultTextPosition();
            *dim = Hand<IAcadDimDiametric>(New(std::move(d)));
        });
    }
    HRESULT AddRegion(const VARIANT& objectList, VARIANT* regions) override {
        const SafeArray* a = objectList.Array();
        return Call("AddRegion " + std::to_string(a ? a->Count() : 0), [&] {
            NeedOut(regions);
            regions->Clear();
            Live();
            const auto entities = EntityListArg(objectList, *doc_, "Область");
            std::vector<geo::Curve> curves;
            curves.reserve(entities.size());
            for (std::size_t i = 0; i < entities.size(); ++i) curves.push_back(CurveOf(*entities[i], i, "Область"));
            std::vector<geo::Loop> loops;
            try {
                loops = geo::ChainIntoLoops(curves);
            } catch (const geo::GeometryError& e) {
                Fail(std::string("Область не создана: кривые не образуют замкнутого контура: ") + e.what());
            }
            if (loops.empty()) Fail("Область не создана: кривые не образуют замкнутого контура");
            // Every shape is computed before the drawing changes.
            std::vector<RegionData> made;
            made.reserve(loops.size());
            for (const geo::Loop& loop : loops) made.push_back(RegionData{geo::ShapeFromLoop(loop)});
            auto array = std::make_shared<SafeArray>(VT_DISPATCH, 0, static_cast<ULONG>(made.size()));
            for (std::size_t i = 0; i < made.size(); ++i) {
                ComPtr<IDispatch> region = NewEntityObject(doc_, New(std::move(made[i])));
                array->PutDispatch(static_cast<LONG>(i), region.get());
            }
            *regions = Variant::OwnedArray(std::move(array));
        });
    }
    HRESULT AddHatch(int patternType, const wchar_t* patternName, VARIANT_BOOL associativity,
                     const VARIANT& hatchObjectType, IAcadHatch** hatch) override {
        const std::wstring name = patternName ? patternName : L"";
        return Call("AddHatch " + JournalText(name), [&] {
            NeedOut(hatch);
            *hatch = nullptr;
            Live();
            if (!hatchObjectType.IsOmitted() && !hatchObjectType.IsEmpty() && hatchObjectType.AsInt() != acHatchObject)
                FailArgument(
                    "Градиентная заливка не поддерживается: вид объекта штриховки должен быть 0 (acHatchObject)");
            if (patternType != acHatchPatternTypePreDefined)
                FailArgument("Вид образца штриховки " + std::to_string(patternType) +
                             " не поддерживается: допустим только стандартный образец (1)");
            std::string upper = WideToUtf8(name);
            for (char& c : upper)
                if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
            if (upper != "ANSI31")
                Fail("Неизвестный образец штриховки «" + WideToUtf8(name) + "»: доступен образец ANSI31");
            HatchData h;
            h.pattern = "ANSI31";
            h.patternType = patternType;
            h.associative = associativity != 0;
            *hatch = Hand<IAcadHatch>(New(std::move(h)));
        });
    }

private:
    void Live() const { CheckDocument(*doc_, generation_); }
    // A new entity of the drawing, with the drawing's current lineweight (CELWEIGHT).
    std::shared_ptr<Entity> New(EntityData data) const {
        auto e = doc_->Add(std::move(data));
        e->lineweight = doc_->CurrentLineweight();
        return e;
    }
    template <class I>
    I* Hand(const std::shared_ptr<Entity>& e) const {
        ComPtr<IDispatch> d = NewEntityObject(doc_, e);
        ComPtr<I> typed;
        if (FAILED(d.QueryInterface(typed))) Fail("Внутренняя ошибка сервера чертежей: объект не того вида");
        return typed.Detach();
    }

    std::shared_ptr<Document> doc_;
    unsigned generation_;
};

// ---------------------------------------------------------------------------------------------
class DocumentObject final : public ComObject<IAcadDocument>, public ServerNode {
public:
    explicit DocumentObject(std::shared_ptr<Document> doc) : doc_(std::move(doc)), generation_(State().generation) {}
    std::shared_ptr<Document> NodeDocument() const override { return doc_; }

    HRESULT get_ModelSpace(IAcadModelSpace** modelSpace) override {
        return Call("get_ModelSpace", [&] {
            NeedOut(modelSpace);
            *modelSpace = nullptr;
            CheckDocument(*doc_, generation_);
            *modelSpace = NewModelSpaceObject(doc_).Detach();
        });
    }
    HRESULT SendCommand(const wchar_t* command) override {
        const std::wstring text = command ? command : L"";
        return Call("SendCommand " + JournalText(text), [&] {
            CheckDocument(*doc_, generation_);
            for (const CommandAction& a : ParseCommandLine(text)) Run(a);
        });
    }
    HRESULT Save() override {
        return Call("Save", [&] {
            CheckDocument(*doc_, generation_);
            if (doc_->fileName.empty())
                Fail("Чертёж ещё не имеет имени файла: его нужно сначала сохранить под именем (SaveAs)");
            // The drawing saved under the name earlier is superseded, also when this save fails:
            // then the file keeps what it held before, and closing puts nothing over it.
            doc_->pendingSave.reset();
            SaveDxf(*doc_, doc_->fileName);
        });
    }
    HRESULT Close(const VARIANT& saveChanges, const VARIANT& fileName) override {
        return Call("Close", [&] {
            CheckDocument(*doc_, generation_);
            const bool save = !saveChanges.IsOmitted() && !saveChanges.IsEmpty() && saveChanges.AsBool();
            if (save) {
                std::string name = doc_->fileName;
                if (!fileName.IsOmitted() && !fileName.IsEmpty()) {
                    if (fileName.Type() != VT_BSTR) FailArgument("Имя файла для сохранения должно быть строкой");
                    name = WideToUtf8(fileName.AsString());
                }
                if (name.empty()) Fail("Чертёж ещё не имеет имени файла: его нельзя сохранить при закрытии");
                doc_->pendingSave.reset();
                SaveDxf(*doc_, name);
                doc_->fileName = name;
            }
            CloseDocument(doc_);
        });
    }

private:
    void Run(const CommandAction& a) {
        AppState& s = State();
        switch (a.kind) {
            case CommandAction::Kind::SetVariable:
                if (a.value.empty()) return;  // Enter kept the value
                if (a.applicationWide) s.variables[a.name] = a.value;
                doc_->variables[a.name] = a.value;
                return;
            case CommandAction::Kind::OpenDrawing: AddDocument(OpenDrawingFile(a.path)); return;
            case CommandAction::Kind::SaveActiveAs: {
                if (!s.active) Fail("Нет активного чертежа для сохранения");
                SaveActiveAs(*s.active, a.path);
                return;
            }
        }
    }

    std::shared_ptr<Document> doc_;
    unsigned generation_;
};

// ---------------------------------------------------------------------------------------------
class DocumentsObject final : public ComObject<IAcadDocuments> {
public:
    DocumentsObject() : generation_(State().generation) {}
    HRESULT Close() override {
        return Call("Documents.Close", [&] {
            CheckApplication(generation_);
            // Every drawing is closed; the first that cannot be put in place is reported.
            std::exception_ptr failure;
            const auto all = State().documents;
            for (const auto& d : all) {
                if (!d->open) continue;
                try {
                    CloseDocument(d);
                } catch (...) {
                    if (!failure) failure = std::current_exception();
                }
            }
            if (failure) std::rethrow_exception(failure);
        });
    }
    HRESULT Add(const VARIANT& templateName, IAcadDocument** document) override {
        return Call("Documents.Add", [&] {
            NeedOut(document);
            *document = nullptr;
            CheckApplication(generation_);
            std::shared_ptr<Document> doc;
            if (templateName.IsOmitted() || templateName.IsEmpty() ||
                (templateName.Type() == VT_BSTR && templateName.AsString().empty())) {
                doc = NewBlankDocument();
            } else if (templateName.Type() == VT_BSTR) {
                doc = OpenDrawingFile(WideToUtf8(templateName.AsString()));
                doc->fileName.clear();  // a new drawing from the template, not the template itself
            } else {
                FailArgument("Имя шаблона должно быть строкой");
            }
            AddDocument(doc);
            *document = NewDocumentObject(doc).Detach();
        });
    }

private:
    unsigned generation_;
};

class StateObject final : public ComObject<IAcadState> {
public:
    HRESULT get_IsQuiescent(VARIANT_BOOL* quiescent) override {
        return Call("get_IsQuiescent", [&] {
            NeedOut(quiescent);
            // Quiescent whenever no other call is in progress (this one is the only one).
            *quiescent = State().callDepth <= 1 ? VARIANT_TRUE : VARIANT_FALSE;
        });
    }
};

class ApplicationObject final : public ComObject<IAcadApplication> {
public:
    ApplicationObject() : generation_(State().generation) {}
    HRESULT put_Visible(VARIANT_BOOL visible) override {
        return Call("put_Visible " + std::to_string(visible != 0 ? 1 : 0), [&] {
            CheckApplication(generation_);
            State().visible = visible != 0;
        });
    }
    HRESULT get_Visible(VARIANT_BOOL* visible) override {
        return Call("get_Visible", [&] {
            NeedOut(visible);
            CheckApplication(generation_);
            *visible = State().visible ? VARIANT_TRUE : VARIANT_FALSE;
        });
    }
    HRESULT get_Documents(IAcadDocuments** documents) override {
        return Call("get_Documents", [&] {
            NeedOut(documents);
            *documents = nullptr;
            CheckApplication(generation_);
            *documents = new DocumentsObject();
        });
    }
    HRESULT get_ActiveDocument(IAcadDocument** document) override {
        return Call("get_ActiveDocument", [&] {
            NeedOut(document);
            *document = nullptr;
            CheckApplication(generation_);
            if (!State().active) Fail("Нет открытого чертежа");
            *document = NewDocumentObject(State().active).Detach();
        });
    }
    HRESULT GetAcadState(IAcadState** state) override {
        return Call("GetAcadState", [&] {
            NeedOut(state);
            *state = nullptr;
            CheckApplication(generation_);
            *state = new StateObject();
        });
    }
    HRESULT Quit() override {
        return Call("Quit", [&] {
            CheckApplication(generation_);
            ShutDownApplication();
        });
    }

private:
    unsigned generation_;
};

}  // namespace

ComPtr<IAcadDocument> NewDocumentObject(const std::shared_ptr<Document>& doc) {
    return ComPtr<IAcadDocument>::Attach(new DocumentObject(doc));
}

ComPtr<IAcadModelSpace> NewModelSpaceObject(const std::shared_ptr<Document>& doc) {
    return ComPtr<IAcadModelSpace>::Attach(new ModelSpaceObject(doc));
}

HRESULT CreateApplication(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    AppState& s = State();
    if (!s.application) s.application = ComPtr<IAcadApplication>::Attach(new ApplicationObject());
    return s.application->QueryInterface(riid, ppv);
}

}  // namespace drawsrv
