// The entity objects: the members every entity has (colour, delete, copy, mirror, rotate) and
// those of each kind; and the checking of the arguments they take.
#include <cmath>
#include <numbers>

#include "server/automation/ComObjects.h"
#include "server/dxf/Text.h"
#include "server/entities/Kinds.h"

namespace drawsrv {

// ---------------------------------------------------------------------------------------------
// Arguments
// ---------------------------------------------------------------------------------------------
namespace {

const SafeArray* DoubleArray(const VARIANT& v, const char* what) {
    const SafeArray* a = v.Array();
    if (!a || a->ElementType() != VT_R8)
        FailArgument(std::string(what) + ": ожидался массив чисел (координаты x, y, z)");
    return a;
}

std::string Ordinal(std::size_t i) { return std::to_string(i + 1); }

}  // namespace

double FiniteArg(double v, const char* what) {
    if (!std::isfinite(v)) FailArgument(std::string(what) + ": значение не является конечным числом");
    return v;
}

double PositiveArg(double v, const char* what) {
    FiniteArg(v, what);
    if (!(v > 0.0)) FailArgument(std::string(what) + " должен быть больше нуля (передано " + FormatNumber(v) + ")");
    return v;
}

std::vector<Vec2> VertexListArg(const VARIANT& v, std::size_t minVertices, const char* what) {
    const SafeArray* a = DoubleArray(v, what);
    const std::vector<double>& d = a->Doubles();
    if (d.size() % 3 != 0)
        FailArgument(std::string(what) + ": число координат (" + std::to_string(d.size()) +
                     ") не делится на три: вершины задаются тройками x, y, z");
    if (d.size() / 3 < minVertices)
        FailArgument(std::string(what) + ": нужно не меньше " + std::to_string(minVertices) + " вершин, передано " +
                     std::to_string(d.size() / 3));
    std::vector<Vec2> out;
    out.reserve(d.size() / 3);
    for (std::size_t i = 0; i < d.size(); i += 3) {
        if (!std::isfinite(d[i]) || !std::isfinite(d[i + 1]) || !std::isfinite(d[i + 2]))
            FailArgument(std::string(what) + ": координата вершины " + Ordinal(i / 3) + " не является конечным числом");
        out.push_back({d[i], d[i + 1]});
    }
    return out;
}

Vec2 PointArg(const VARIANT& v, const char* what) {
    const SafeArray* a = DoubleArray(v, what);
    const std::vector<double>& d = a->Doubles();
    if (d.size() != 3)
        FailArgument(std::string(what) + ": точка задаётся тремя координатами x, y, z, передано " +
                     std::to_string(d.size()));
    for (double c : d)
        if (!std::isfinite(c)) FailArgument(std::string(what) + ": координата не является конечным числом");
    return {d[0], d[1]};
}

std::vector<std::shared_ptr<Entity>> EntityListArg(const VARIANT& v, const Document& doc, const char* what) {
    const SafeArray* a = v.Array();
    if (!a || a->ElementType() != VT_DISPATCH) FailArgument(std::string(what) + ": ожидался массив объектов чертежа");
    std::vector<std::shared_ptr<Entity>> out;
    const auto& items = a->Dispatches();
    if (items.empty()) FailArgument(std::string(what) + ": список объектов пуст");
    out.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        ServerNode* node = NodeOf(items[i].get());
        std::shared_ptr<Entity> e = node ? node->NodeEntity() : nullptr;
        if (!e) FailArgument(std::string(what) + ": элемент " + Ordinal(i) + " не является объектом чертежа");
        if (node->NodeDocument().get() != &doc)
            FailArgument(std::string(what) + ": элемент " + Ordinal(i) + " принадлежит другому чертежу");
        if (e->deleted) FailArgument(std::string(what) + ": элемент " + Ordinal(i) + " удалён из чертежа");
        out.push_back(std::move(e));
    }
    return out;
}

geo::Curve CurveOf(const Entity& e, std::size_t index, const char* what) {
    geo::Curve c;
    if (auto* p = std::get_if<PolylineData>(&e.data)) {
        c.kind = geo::Curve::Kind::Polyline;
        c.vertices = p->vertices;
    } else if (auto* a = std::get_if<ArcData>(&e.data)) {
        c.kind = geo::Curve::Kind::Arc;
        c.center = a->center;
        c.radius = a->radius;
        c.startAngle = a->startAngle;
        c.endAngle = a->endAngle;
    } else if (auto* ci = std::get_if<CircleData>(&e.data)) {
        c.kind = geo::Curve::Kind::Circle;
        c.center = ci->center;
        c.radius = ci->radius;
    } else {
        FailArgument(std::string(what) + ": элемент " + Ordinal(index) +
                     " не является полилинией, дугой или окружностью");
    }
    return c;
}

void CheckDocument(const Document& doc, unsigned generation) {
    if (generation != State().generation)
        Fail("Приложение AutoCAD закрыто: этот объект больше не действителен");
    if (!doc.open) Fail("Чертёж «" + (doc.fileName.empty() ? std::string("без имени") : doc.fileName) + "» закрыт");
}

// ---------------------------------------------------------------------------------------------
// Entity objects
// ---------------------------------------------------------------------------------------------
namespace {

template <class I>
class EntityObject : public ComObject<I>, public ServerNode {
public:
    EntityObject(std::shared_ptr<Document> doc, std::shared_ptr<Entity> entity)
        : doc_(std::move(doc)), entity_(std::move(entity)), generation_(State().generation) {}

    std::shared_ptr<Document> NodeDocument() const override { return doc_; }
    std::shared_ptr<Entity> NodeEntity() const override { return entity_; }

    HRESULT Delete() override {
        return Call("Delete", [&] {
            Live();
            doc_->Remove(*entity_);
        });
    }
    HRESULT put_color(int color) override {
        return Call("put_color " + std::to_string(color), [&] {
            Live();
            if (color < 0 || color > 256)
                FailArgument("Номер цвета " + std::to_string(color) + " недопустим: допустимы числа от 0 до 256");
            entity_->color = color;
        });
    }
    HRESULT get_color(int* color) override {
        return Call("get_color", [&] {
            NeedOut(color);
            *color = Live().color;
        });
    }
    HRESULT Copy(IDispatch** copy) override {
        return Call("Copy", [&] {
            NeedOut(copy);
            *copy = nullptr;
            const Entity& e = Live();
            auto twin = doc_->Add(e.data, e.color, e.layer);
            twin->lineweight = e.lineweight;
            *copy = NewEntityObject(doc_, twin).Detach();
        });
    }
    HRESULT Mirror(const VARIANT& point1, const VARIANT& point2, IDispatch** mirrored) override {
        return Call("Mirror", [&] {
            NeedOut(mirrored);
            *mirrored = nullptr;
            const Entity& e = Live();
            const Vec2 a = PointArg(point1, "Первая точка оси отражения");
            const Vec2 b = PointArg(point2, "Вторая точка оси отражения");
            if (geo::Distance(a, b) == 0.0) FailArgument("Ось отражения задана двумя совпадающими точками");
            EntityData data = e.data;
            TransformEntity(data, geo::MirrorTransform(a, b));
            auto twin = doc_->Add(std::move(data), e.color, e.layer);
            twin->lineweight = e.lineweight;
            *mirrored = NewEntityObject(doc_, twin).Detach();
        });
    }
    HRESULT Rotate(const VARIANT& basePoint, double angle) override {
        return Call("Rotate " + JournalNumber(angle), [&] {
            Entity& e = Live();
            const Vec2 base = PointArg(basePoint, "Точка поворота");
            FiniteArg(angle, "Угол поворота");
            EntityData data = e.data;
            TransformEntity(data, geo::RotateTransform(base, angle));
            e.data = std::move(data);
        });
    }

protected:
    Entity& Live() const {
        CheckDocument(*doc_, generation_);
        if (entity_->deleted) Fail("Объект удалён из чертежа: обращение к нему невозможно");
        return *entity_;
    }
    template <class D>
    D& Data() const {
        return std::get<D>(Live().data);
    }

    std::shared_ptr<Document> doc_;
    std::shared_ptr<Entity> entity_;
    unsigned generation_;
};

class PolylineObject final : public EntityObject<IAcadPolyline> {
public:
    using EntityObject::EntityObject;
};

class GenericEntityObject final : public EntityObject<IAcadEntity> {
public:
    using EntityObject::EntityObject;
};

class CircleObject final : public EntityObject<IAcadCircle> {
public:
    using EntityObject::EntityObject;
};

class ArcObject final : public EntityObject<IAcadArc> {
public:
    using EntityObject::EntityObject;
    HRESULT get_StartPoint(VARIANT* point) override {
        return Call("get_StartPoint", [&] {
            NeedOut(point);
            const Vec2 p = Data<ArcData>().StartPoint();
            *point = MakePoint(p.x, p.y, 0.0);
        });
    }
    HRESULT get_EndPoint(VARIANT* point) override {
        return Call("get_EndPoint", [&] {
            NeedOut(point);
            const Vec2 p = Data<ArcData>().EndPoint();
            *point = MakePoint(p.x, p.y, 0.0);
        });
    }
};

class MTextObject final : public EntityObject<IAcadMText> {
public:
    using EntityObject::EntityObject;
    HRESULT put_AttachmentPoint(int attachment) override {
        return Call("put_AttachmentPoint " + std::to_string(attachment), [&] {
            MTextData& m = Data<MTextData>();
            if (attachment < 1 || attachment > 9)
                FailArgument("Точка привязки текста " + std::to_string(attachment) + " недопустима: допустимы 1–9");
            m.SetAttachment(attachment);
        });
    }
    HRESULT put_Height(double height) override {
        return Call("put_Height " + JournalNumber(height), [&] {
            MTextData& m = Data<MTextData>();
            m.height = PositiveArg(height, "Высота текста");
        });
    }
    HRESULT get_InsertionPoint(VARIANT* point) override {
        return Call("get_InsertionPoint", [&] {
            NeedOut(point);
            const Vec2 p = Data<MTextData>().insertion;
            *point = MakePoint(p.x, p.y, 0.0);
        });
    }
    HRESULT put_InsertionPoint(const VARIANT& point) override {
        return Call("put_InsertionPoint", [&] {
            MTextData& m = Data<MTextData>();
            m.insertion = PointArg(point, "Точка вставки текста");
        });
    }
};

class LeaderObject final : public EntityObject<IAcadLeader> {
public:
    using EntityObject::EntityObject;
    HRESULT put_ArrowheadType(int arrowhead) override {
        return Call("put_ArrowheadType " + std::to_string(arrowhead), [&] {
            LeaderData& l = Data<LeaderData>();
            if (arrowhead < acArrowDefault || arrowhead > acArrowNone)
                FailArgument("Вид стрелки " + std::to_string(arrowhead) +
                             " недопустим: допустимы стандартные виды 0–19 (своя стрелка не задана)");
            l.arrowhead = arrowhead;
        });
    }
};

template <class I>
class DimensionObject : public EntityObject<I> {
public:
    using EntityObject<I>::EntityObject;
    HRESULT put_TextPosition(const VARIANT& point) override {
        return Call("put_TextPosition", [&] {
            DimensionData& d = this->template Data<DimensionData>();
            d.textPosition = PointArg(point, "Положение текста размера");
            d.textMoved = true;
        });
    }
    HRESULT put_TextOverride(const wchar_t* text) override {
        const std::wstring w = text ? text : L"";
        return Call("put_TextOverride " + JournalText(w), [&] {
            DimensionData& d = this->template Data<DimensionData>();
            d.textOverride = ToDrawingText(w);
        });
    }
    HRESULT put_TextHeight(double height) override {
        return Call("put_TextHeight " + JournalNumber(height), [&] {
            DimensionData& d = this->template Data<DimensionData>();
            d.style.textHeight = PositiveArg(height, "Высота текста размера");
        });
    }
    HRESULT put_TextGap(double gap) override {
        return Call("put_TextGap " + JournalNumber(gap), [&] {
            DimensionData& d = this->template Data<DimensionData>();
            FiniteArg(gap, "Зазор текста размера");
            if (gap < 0.0)
                FailArgument("Зазор текста размера не может быть отрицательным (передано " + FormatNumber(gap) + ")");
            d.style.textGap = gap;
        });
    }
    HRESULT put_VerticalTextPosition(int position) override {
        return Call("put_VerticalTextPosition " + std::to_string(position), [&] {
            DimensionData& d = this->template Data<DimensionData>();
            if (position < acVertCentered || position > acUnder)
                FailArgument("Вертикальное положение текста " + std::to_string(position) +
                             " недопустимо: допустимы 0–4");
            d.style.verticalPosition = position;
        });
    }
};

class DimRotatedObject final : public DimensionObject<IAcadDimRotated> {
public:
    using DimensionObject::DimensionObject;
    HRESULT put_HorizontalTextPosition(int position) override {
        return Call("put_HorizontalTextPosition " + std::to_string(position), [&] {
            DimensionData& d = Data<DimensionData>();
            if (position < acHorzCentered || position > acOverSecondExtension)
                FailArgument("Горизонтальное положение текста " + std::to_string(position) +
                             " недопустимо: допустимы 0–4");
            d.style.horizontalPosition = position;
        });
    }
    // AutoCAD's sense: true draws the text horizontal, false aligns it with the line.
    HRESULT put_TextInsideAlign(VARIANT_BOOL align) override {
        return Call("put_TextInsideAlign " + std::to_string(align != 0 ? 1 : 0), [&] {
            Data<DimensionData>().style.textInsideAlign = align == 0;
        });
    }
    HRESULT put_TextOutsideAlign(VARIANT_BOOL align) override {
        return Call("put_TextOutsideAlign " + std::to_string(align != 0 ? 1 : 0), [&] {
            Data<DimensionData>().style.textOutsideAlign = align == 0;
        });
    }
};

class DimRadialObject final : public DimensionObject<IAcadDimRadial> {
public:
    using DimensionObject::DimensionObject;
};

class DimDiametricObject final : public DimensionObject<IAcadDimDiametric> {
public:
    using DimensionObject::DimensionObject;
};

class HatchObject final : public EntityObject<IAcadHatch> {
public:
    using EntityObject::EntityObject;
    HRESULT put_PatternAngle(double angle) override {
        return Call("put_PatternAngle " + JournalNumber(angle), [&] {
            HatchData& h = Data<HatchData>();
            h.angle = NormalizeAngle(FiniteArg(angle, "Угол штриховки"));
            Refresh(h);
        });
    }
    HRESULT put_PatternScale(double scale) override {
        return Call("put_PatternScale " + JournalNumber(scale), [&] {
            HatchData& h = Data<HatchData>();
            const double old = h.scale;
            h.scale = PositiveArg(scale, "Масштаб штриховки");
            try {
                Refresh(h);
            } catch (...) {
                h.scale = old;
                Refresh(h);
                throw;
            }
        });
    }
    HRESULT AppendOuterLoop(const VARIANT& objects) override {
        return Call("AppendOuterLoop", [&] {
            HatchData& h = Data<HatchData>();
            const auto entities = EntityListArg(objects, *doc_, "Внешний контур штриховки");
            std::vector<geo::Curve> curves;
            curves.reserve(entities.size());
            for (std::size_t i = 0; i < entities.size(); ++i)
                curves.push_back(CurveOf(*entities[i], i, "Внешний контур штриховки"));
            std::vector<geo::Loop> loops;
            try {
                loops = geo::ChainIntoLoops(curves);
            } catch (const geo::GeometryError& e) {
                Fail(std::string("Внешний контур штриховки не замкнут: ") + e.what());
            }
            if (loops.size() != 1)
                Fail("Объекты внешнего контура штриховки образуют " + std::to_string(loops.size()) +
                     " замкнутых контура вместо одного");
            h.loops.push_back(std::move(loops.front()));
            h.evaluated = false;
            h.lines.clear();
        });
    }
    HRESULT Evaluate() override {
        return Call("Evaluate", [&] { doc_->EvaluateHatch(Data<HatchData>()); });
    }

private:
    // An evaluated hatch follows its settings at once, as AutoCAD's does.
    void Refresh(HatchData& h) const {
        if (h.evaluated) doc_->EvaluateHatch(h);
    }
};

class RegionObject final : public EntityObject<IAcadRegion> {
public:
    using EntityObject::EntityObject;
    HRESULT Boolean(int operation, IAcadRegion* other) override {
        return Call("Boolean " + std::to_string(operation), [&] {
            RegionData& mine = Data<RegionData>();
            if (operation != acUnion && operation != acIntersection && operation != acSubtraction)
                FailArgument("Логическая операция " + std::to_string(operation) +
                             " недопустима: допустимы 0 (объединение), 1 (пересечение), 2 (вычитание)");
            if (!other) throw ServerError("Не задана вторая область логической операции", E_POINTER);
            ServerNode* node = NodeOf(other);
            std::shared_ptr<Entity> o = node ? node->NodeEntity() : nullptr;
            if (!o || !std::holds_alternative<RegionData>(o->data))
                FailArgument("Вторая область логической операции не является областью чертежа");
            if (node->NodeDocument() != doc_)
                FailArgument("Вторая область логической операции принадлежит другому чертежу");
            if (o->deleted) Fail("Вторая область логической операции удалена из чертежа");
            if (o == entity_) FailArgument("Логическая операция области с самой собой невозможна");
            const geo::BoolOp op = operation == acUnion          ? geo::BoolOp::Union
                                   : operation == acIntersection ? geo::BoolOp::Intersection
                                                                 : geo::BoolOp::Subtraction;
            geo::Shape result = geo::Boolean(mine.shape, std::get<RegionData>(o->data).shape, op);
            mine.shape = std::move(result);
            doc_->Remove(*o);  // the other region is used up
        });
    }
};

template <class T>
ComPtr<IDispatch> Make(const std::shared_ptr<Document>& doc, const std::shared_ptr<Entity>& e) {
    return ComPtr<IDispatch>::Attach(new T(doc, e));
}

}  // namespace

ServerNode* NodeOf(IUnknown* object) { return object ? dynamic_cast<ServerNode*>(object) : nullptr; }

ComPtr<IDispatch> NewEntityObject(const std::shared_ptr<Document>& doc, const std::shared_ptr<Entity>& e) {
    switch (e->Kind()) {
        case EntityKind::Polyline: return Make<PolylineObject>(doc, e);
        case EntityKind::Arc: return Make<ArcObject>(doc, e);
        case EntityKind::Circle: return Make<CircleObject>(doc, e);
        case EntityKind::MText: return Make<MTextObject>(doc, e);
        case EntityKind::Text: return Make<GenericEntityObject>(doc, e);
        case EntityKind::Leader: return Make<LeaderObject>(doc, e);
        case EntityKind::Dimension:
            switch (std::get<DimensionData>(e->data).kind) {
                case DimKind::Rotated: return Make<DimRotatedObject>(doc, e);
                case DimKind::Radial: return Make<DimRadialObject>(doc, e);
                case DimKind::Diametric: return Make<DimDiametricObject>(doc, e);
            }
            break;
        case EntityKind::Hatch: return Make<HatchObject>(doc, e);
        case EntityKind::Region: return Make<RegionObject>(doc, e);
        case EntityKind::Count: break;  // no kind
    }
    return Make<GenericEntityObject>(doc, e);
}

}  // namespace drawsrv
