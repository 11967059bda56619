// Hatches of closed outlines and the regions of the assembly drawing: making regions from
// closed curves, uniting them, and the visible-region list that cuts each new region out of
// the ones behind it.
#include <memory>

#include "drawing_kit/Drawengine.h"
#include "drawing_kit/KitSteps.h"

using kit::DispatchList;
using kit::DispatchOf;
using kit::Tested;

namespace {

std::vector<IDispatchPtr> DispatchesOf(IAcadEntityPtr* entities, int count) {
    std::vector<IDispatchPtr> list;
    for (int i = 0; i < count; ++i) list.push_back(DispatchOf(entities[i]));
    return list;
}

// An "ANSI31" hatch, not associative, in magenta, whose one outer loop is the given curves.
void Hatch(const std::vector<IDispatchPtr>& loop, IAcadModelSpacePtr* modelSpace, double angle,
           double patternScale) {
    if (!*modelSpace) return;
    IAcadHatchPtr hatch;
    WaitForAcad();
    Tested((*modelSpace)->AddHatch(acHatchPatternTypePreDefined, L"ANSI31", VARIANT_FALSE,
                                   Variant::Int(acHatchObject), &hatch));
    // Without a hatch (its creation failed and was reported) there is nothing to set.
    if (!hatch) return;
    {
        const DispatchList outer(loop);
        WaitForAcad();
        Tested(hatch->AppendOuterLoop(outer.AsVariant()));
    }
    WaitForAcad();
    Tested(hatch->put_color(acMagenta));
    WaitForAcad();
    Tested(hatch->put_PatternAngle(angle));
    WaitForAcad();
    Tested(hatch->put_PatternScale(patternScale));
    WaitForAcad();
    Tested(hatch->Evaluate());
}

// The first region the server made of a list of curves (tested), empty when it made none.
IAcadRegionPtr RegionOf(IAcadModelSpacePtr* modelSpace, const std::vector<IDispatchPtr>& curves) {
    IAcadRegionPtr region;
    Variant regions;
    {
        const DispatchList list(curves);
        WaitForAcad();
        Tested((*modelSpace)->AddRegion(list.AsVariant(), &regions));
    }
    if (SafeArray* made = regions.Array(); made && made->Count() > 0) {
        IDispatchPtr first;
        if (SUCCEEDED(made->GetDispatch(made->LowBound(), std::addressof(first))) && first)
            first.QueryInterface(region);
    }
    return region;
}

}  // namespace

void HatchPolyline(IAcadPolylinePtr* polyline, IAcadModelSpacePtr* modelSpace, double angle, double patternScale) {
    Hatch({DispatchOf(*polyline)}, modelSpace, angle, patternScale);
}

void HatchBoundary(IAcadEntityPtr* entities, int count, IAcadModelSpacePtr* modelSpace, double angle,
                   double patternScale) {
    Hatch(DispatchesOf(entities, count), modelSpace, angle, patternScale);
}

void MakeRegion(IAcadModelSpacePtr* modelSpace, IAcadEntityPtr* entities, int count, IAcadRegionPtr* region) {
    if (!*modelSpace) return;
    IAcadRegionPtr made = RegionOf(modelSpace, DispatchesOf(entities, count));
    // The curves are used up, whether or not a region came of them.
    for (int i = 0; i < count; ++i)
        if (entities[i]) entities[i]->Delete();
    // Without a region (reported) the holder keeps what it held.
    if (made) *region = made;
}

void MakeUnionRegion(IAcadModelSpacePtr* modelSpace, IAcadEntityPtr* entities, int count,
                     IAcadRegionPtr* region) {
    if (!*modelSpace) return;
    for (int i = 0; i < count; ++i) {
        IAcadRegionPtr made = RegionOf(modelSpace, {DispatchOf(entities[i])});
        if (entities[i]) entities[i]->Delete();
        if (!made) continue;
        if (*region)
            (*region)->Boolean(acUnion, made.get());
        else
            *region = made;
    }
}

void AddRegionOnTop(TCompositionStack* list, IAcadRegionPtr* region) {
    IAcadRegion* added = region->get();
    if (!added) return;
    // Each region behind loses what the new one covers: a copy of it is subtracted (and used up
    // by the subtraction), so the new region itself stays whole.
    for (IAcadRegion* behind : *list) {
        IDispatchPtr copy;
        added->Copy(&copy);
        IAcadRegionPtr cutter;
        if (copy) copy.QueryInterface(cutter);
        if (behind && cutter) behind->Boolean(acSubtraction, cutter.get());
    }
    list->push_back(added);
}
