// The automation interfaces of the drawing server, as the program calls them: the application,
// its state object, the documents, the model space and the entities, their constants and the
// interface holders. Every member returns an HRESULT; a failure leaves an error object.
#pragma once

#include "platform/com/Com.h"

// Identifiers of our own: one family, the last field tells the interfaces apart.
#define ACAD_IID(n) \
    IID { 0x5A7E0000u + (n), 0x1604, 0x4A16, { 0x9E, 0x21, 0x41, 0x43, 0x41, 0x44, 0x00, 0x16 } }

constexpr CLSID CLSID_AcadApplication = ACAD_IID(0x100);
constexpr const wchar_t* AcadProgId = L"AutoCAD.Application.16";

// ---------------------------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------------------------
enum AcColor : int {
    acByBlock = 0,
    acRed = 1,
    acYellow = 2,
    acGreen = 3,
    acCyan = 4,
    acBlue = 5,
    acMagenta = 6,
    acWhite = 7,
    acByLayer = 256,
};

enum AcAttachmentPoint : int {
    acAttachmentPointTopLeft = 1,
    acAttachmentPointTopCenter = 2,
    acAttachmentPointTopRight = 3,
    acAttachmentPointMiddleLeft = 4,
    acAttachmentPointMiddleCenter = 5,
    acAttachmentPointMiddleRight = 6,
    acAttachmentPointBottomLeft = 7,
    acAttachmentPointBottomCenter = 8,
    acAttachmentPointBottomRight = 9,
};

enum AcLeaderType : int {
    acLineNoArrow = 0,
    acSplineNoArrow = 1,
    acLineWithArrow = 2,
    acSplineWithArrow = 3,
};

enum AcDimArrowheadType : int {
    acArrowDefault = 0,
    acArrowClosedBlank = 1,
    acArrowClosed = 2,
    acArrowDot = 3,
    acArrowArchTick = 4,
    acArrowOblique = 5,
    acArrowOpen = 6,
    acArrowOrigin = 7,
    acArrowOrigin2 = 8,
    acArrowOpen90 = 9,
    acArrowOpen30 = 10,
    acArrowDotSmall = 11,
    acArrowDotBlank = 12,
    acArrowSmall = 13,
    acArrowBoxBlank = 14,
    acArrowBoxFilled = 15,
    acArrowDatumBlank = 16,
    acArrowDatumFilled = 17,
    acArrowIntegral = 18,
    acArrowNone = 19,
    acArrowUserDefined = 20,
};

enum AcHatchPatternType : int {
    acHatchPatternTypeUserDefined = 0,
    acHatchPatternTypePreDefined = 1,
    acHatchPatternTypeCustomDefined = 2,
};

enum AcHatchObjectType : int {
    acHatchObject = 0,
    acGradientObject = 1,
};

enum AcBooleanType : int {
    acUnion = 0,
    acIntersection = 1,
    acSubtraction = 2,
};

enum AcDimVerticalJustification : int {
    acVertCentered = 0,
    acAbove = 1,
    acOutside = 2,
    acJIS = 3,
    acUnder = 4,
};

enum AcDimHorizontalJustification : int {
    acHorzCentered = 0,
    acFirstExtensionLine = 1,
    acSecondExtensionLine = 2,
    acOverFirstExtension = 3,
    acOverSecondExtension = 4,
};

// ---------------------------------------------------------------------------------------------
// Interfaces
// ---------------------------------------------------------------------------------------------
struct IAcadObject : IDispatch {
    using Base = IDispatch;
    static constexpr IID iid = ACAD_IID(1);
    // Removes the object from its drawing; every later call on it fails.
    virtual HRESULT Delete() = 0;

protected:
    ~IAcadObject() = default;
};

struct IAcadEntity : IAcadObject {
    using Base = IAcadObject;
    static constexpr IID iid = ACAD_IID(2);
    virtual HRESULT put_color(int color) = 0;  // AutoCAD colour number, 0 to 256
    virtual HRESULT get_color(int* color) = 0;
    // A copy in the same drawing; the source stays.
    virtual HRESULT Copy(IDispatch** copy) = 0;
    // A mirrored copy about the line through two points (x, y, z arrays); the source stays.
    virtual HRESULT Mirror(const VARIANT& point1, const VARIANT& point2, IDispatch** mirrored) = 0;
    // Turns the entity about a point (x, y, z array) by an angle in radians, counter-clockwise.
    virtual HRESULT Rotate(const VARIANT& basePoint, double angle) = 0;

protected:
    ~IAcadEntity() = default;
};

struct IAcadPolyline : IAcadEntity {
    using Base = IAcadEntity;
    static constexpr IID iid = ACAD_IID(3);

protected:
    ~IAcadPolyline() = default;
};

struct IAcadArc : IAcadEntity {
    using Base = IAcadEntity;
    static constexpr IID iid = ACAD_IID(4);
    // Points (x, y, z arrays) computed from centre, radius and the angles.
    virtual HRESULT get_StartPoint(VARIANT* point) = 0;
    virtual HRESULT get_EndPoint(VARIANT* point) = 0;

protected:
    ~IAcadArc() = default;
};

struct IAcadCircle : IAcadEntity {
    using Base = IAcadEntity;
    static constexpr IID iid = ACAD_IID(5);

protected:
    ~IAcadCircle() = default;
};

struct IAcadMText : IAcadEntity {
    using Base = IAcadEntity;
    static constexpr IID iid = ACAD_IID(6);
    // Keeps the text where it stands and moves the insertion point to the new attachment point.
    virtual HRESULT put_AttachmentPoint(int attachment) = 0;
    virtual HRESULT put_Height(double height) = 0;
    virtual HRESULT get_InsertionPoint(VARIANT* point) = 0;
    virtual HRESULT put_InsertionPoint(const VARIANT& point) = 0;

protected:
    ~IAcadMText() = default;
};

struct IAcadLeader : IAcadEntity {
    using Base = IAcadEntity;
    static constexpr IID iid = ACAD_IID(7);
    virtual HRESULT put_ArrowheadType(int arrowhead) = 0;

protected:
    ~IAcadLeader() = default;
};

struct IAcadDimension : IAcadEntity {
    using Base = IAcadEntity;
    static constexpr IID iid = ACAD_IID(8);
    virtual HRESULT put_TextPosition(const VARIANT& point) = 0;
    virtual HRESULT put_TextOverride(const wchar_t* text) = 0;
    virtual HRESULT put_TextHeight(double height) = 0;
    virtual HRESULT put_TextGap(double gap) = 0;
    virtual HRESULT put_VerticalTextPosition(int position) = 0;

protected:
    ~IAcadDimension() = default;
};

struct IAcadDimRotated : IAcadDimension {
    using Base = IAcadDimension;
    static constexpr IID iid = ACAD_IID(9);
    virtual HRESULT put_HorizontalTextPosition(int position) = 0;
    virtual HRESULT put_TextInsideAlign(VARIANT_BOOL align) = 0;   // non-zero: true
    virtual HRESULT put_TextOutsideAlign(VARIANT_BOOL align) = 0;  // non-zero: true

protected:
    ~IAcadDimRotated() = default;
};

struct IAcadDimRadial : IAcadDimension {
    using Base = IAcadDimension;
    static constexpr IID iid = ACAD_IID(10);

protected:
    ~IAcadDimRadial() = default;
};

struct IAcadDimDiametric : IAcadDimension {
    using Base = IAcadDimension;
    static constexpr IID iid = ACAD_IID(11);

protected:
    ~IAcadDimDiametric() = default;
};

struct IAcadHatch : IAcadEntity {
    using Base = IAcadEntity;
    static constexpr IID iid = ACAD_IID(12);
    virtual HRESULT put_PatternAngle(double angle) = 0;  // radians
    virtual HRESULT put_PatternScale(double scale) = 0;
    // An array of polylines, arcs and circles (dispatch interfaces) that join into one loop.
    virtual HRESULT AppendOuterLoop(const VARIANT& objects) = 0;
    virtual HRESULT Evaluate() = 0;

protected:
    ~IAcadHatch() = default;
};

struct IAcadRegion : IAcadEntity {
    using Base = IAcadEntity;
    static constexpr IID iid = ACAD_IID(13);
    // Changes this region by the other one, which is used up and removed from the drawing.
    virtual HRESULT Boolean(int operation, IAcadRegion* other) = 0;

protected:
    ~IAcadRegion() = default;
};

struct IAcadModelSpace : IDispatch {
    using Base = IDispatch;
    static constexpr IID iid = ACAD_IID(14);
    // Vertices as x, y, z triples; a closed outline repeats its first vertex.
    virtual HRESULT AddPolyline(const VARIANT& vertices, IAcadPolyline** polyline) = 0;
    // Counter-clockwise from the start to the end angle (radians).
    virtual HRESULT AddArc(const VARIANT& center, double radius, double startAngle, double endAngle,
                           IAcadArc** arc) = 0;
    virtual HRESULT AddCircle(const VARIANT& center, double radius, IAcadCircle** circle) = 0;
    // Top-left at the insertion point, wrapped to the reference width.
    virtual HRESULT AddMText(const VARIANT& insertionPoint, double width, const wchar_t* text,
                             IAcadMText** mtext) = 0;
    virtual HRESULT AddLeader(const VARIANT& points, IAcadEntity* annotation, int leaderType,
                              IAcadLeader** leader) = 0;
    virtual HRESULT AddDimRotated(const VARIANT& extLine1Point, const VARIANT& extLine2Point,
                                  const VARIANT& dimLineLocation, double rotation, IAcadDimRotated** dim) = 0;
    virtual HRESULT AddDimRadial(const VARIANT& center, const VARIANT& chordPoint, double leaderLength,
                                 IAcadDimRadial** dim) = 0;
    virtual HRESULT AddDimDiametric(const VARIANT& chordPoint, const VARIANT& farChordPoint, double leaderLength,
                                    IAcadDimDiametric** dim) = 0;
    // Curves (dispatch array) in, one region per closed loop out (an owned dispatch array).
    virtual HRESULT AddRegion(const VARIANT& objectList, VARIANT* regions) = 0;
    virtual HRESULT AddHatch(int patternType, const wchar_t* patternName, VARIANT_BOOL associativity,
                             const VARIANT& hatchObjectType, IAcadHatch** hatch) = 0;

protected:
    ~IAcadModelSpace() = default;
};

struct IAcadDocument : IDispatch {
    using Base = IDispatch;
    static constexpr IID iid = ACAD_IID(15);
    virtual HRESULT get_ModelSpace(IAcadModelSpace** modelSpace) = 0;
    // The text runs as if typed at the command line.
    virtual HRESULT SendCommand(const wchar_t* command) = 0;
    virtual HRESULT Save() = 0;
    virtual HRESULT Close(const VARIANT& saveChanges, const VARIANT& fileName) = 0;

protected:
    ~IAcadDocument() = default;
};

struct IAcadDocuments : IDispatch {
    using Base = IDispatch;
    static constexpr IID iid = ACAD_IID(16);
    virtual HRESULT Close() = 0;  // closes every open drawing
    virtual HRESULT Add(const VARIANT& templateName, IAcadDocument** document) = 0;

protected:
    ~IAcadDocuments() = default;
};

struct IAcadState : IDispatch {
    using Base = IDispatch;
    static constexpr IID iid = ACAD_IID(17);
    virtual HRESULT get_IsQuiescent(VARIANT_BOOL* quiescent) = 0;

protected:
    ~IAcadState() = default;
};

struct IAcadApplication : IDispatch {
    using Base = IDispatch;
    static constexpr IID iid = ACAD_IID(18);
    virtual HRESULT put_Visible(VARIANT_BOOL visible) = 0;
    virtual HRESULT get_Visible(VARIANT_BOOL* visible) = 0;
    virtual HRESULT get_Documents(IAcadDocuments** documents) = 0;
    virtual HRESULT get_ActiveDocument(IAcadDocument** document) = 0;
    virtual HRESULT GetAcadState(IAcadState** state) = 0;
    virtual HRESULT Quit() = 0;

protected:
    ~IAcadApplication() = default;
};

constexpr IID IID_IAcadApplication = IAcadApplication::iid;

// ---------------------------------------------------------------------------------------------
// Holders
// ---------------------------------------------------------------------------------------------
using IDispatchPtr = ComPtr<IDispatch>;
using IAcadObjectPtr = ComPtr<IAcadObject>;
using IAcadEntityPtr = ComPtr<IAcadEntity>;
using IAcadPolylinePtr = ComPtr<IAcadPolyline>;
using IAcadArcPtr = ComPtr<IAcadArc>;
using IAcadCirclePtr = ComPtr<IAcadCircle>;
using IAcadMTextPtr = ComPtr<IAcadMText>;
using IAcadLeaderPtr = ComPtr<IAcadLeader>;
using IAcadDimensionPtr = ComPtr<IAcadDimension>;
using IAcadDimRotatedPtr = ComPtr<IAcadDimRotated>;
using IAcadDimRadialPtr = ComPtr<IAcadDimRadial>;
using IAcadDimDiametricPtr = ComPtr<IAcadDimDiametric>;
using IAcadHatchPtr = ComPtr<IAcadHatch>;
using IAcadRegionPtr = ComPtr<IAcadRegion>;
using IAcadModelSpacePtr = ComPtr<IAcadModelSpace>;
using IAcadDocumentPtr = ComPtr<IAcadDocument>;
using IAcadDocumentsPtr = ComPtr<IAcadDocuments>;
using IAcadStatePtr = ComPtr<IAcadState>;
using IAcadApplicationPtr = ComPtr<IAcadApplication>;
