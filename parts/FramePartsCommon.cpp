#include "parts/FramePartsCommon.h"

namespace frameparts {

ViewJob::ViewJob(int type, const double* basePoint) : job_(new _tag_DRAWINGPARAMS()) {
    WriteJobHeader(job_, type, basePoint[0], basePoint[1], 1, 1.0);
}

ViewJob::~ViewJob() {
    job_->snapParams.clear();
    job_->dimensionParams.clear();
    delete job_;
}

void WriteJobHeader(_tag_DRAWINGPARAMS* job, int type, double baseX, double baseY, int format, double scale) {
    job->type = type;
    job->baseX = baseX;
    job->baseY = baseY;
    job->format = format;
    job->scale = scale;
}

_tag_SNAPPOINTS Snap(TSnapPoint p1, TSnapPoint p2, TSnapPoint p3) {
    _tag_SNAPPOINTS snap;
    snap.p1 = p1;
    snap.p2 = p2;
    snap.p3 = p3;
    return snap;
}

TSnapPoint MirrorAcrossHorizontal(TSnapPoint p, TSnapPoint axis) {
    double out[2];
    ReflectPoint(p.x, p.y, axis.x, axis.y, out, true);
    return {out[0], out[1]};
}

TSnapPoint MirrorAcrossVertical(TSnapPoint p, TSnapPoint axis) {
    double out[2];
    ReflectPoint(p.x, p.y, axis.x, axis.y, out, false);
    return {out[0], out[1]};
}

void DrawLine(IAcadModelSpacePtr* modelSpace, TSnapPoint from, TSnapPoint to, int color) {
    DrawPolyline(modelSpace, {from, to}, false, color);
}

void HatchOutline(IAcadPolylinePtr* outline, IAcadModelSpacePtr* modelSpace, double angle, double patternScale) {
    if (!*outline) return;
    HatchPolyline(outline, modelSpace, angle, patternScale);
}

}  // namespace frameparts
