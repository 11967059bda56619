// What the program relies on in the COM substitute: the thread's error object, the holders'
// reference counts, variant arrays, the omitted value, initialisation and the registry.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/com/Com.h"

namespace {

// A counted object for the holders' tests.
struct IProbe : IDispatch {
    using Base = IDispatch;
    static constexpr IID iid{0x0C0FFEE0, 0x1, 0x2, {1, 2, 3, 4, 5, 6, 7, 8}};
    virtual int Value() = 0;

protected:
    ~IProbe() = default;
};

class Probe final : public ComObject<IProbe> {
public:
    explicit Probe(int* destroyed = nullptr) : destroyed_(destroyed) {}
    ~Probe() override {
        if (destroyed_) ++*destroyed_;
    }
    int Value() override { return 42; }

private:
    int* destroyed_;
};

ULONG Count(IUnknown* p) {
    p->AddRef();
    return p->Release();
}

std::wstring Describe(IErrorInfo* info) {
    std::wstring d;
    info->GetDescription(&d);
    return d;
}

TEST(ErrorObject, IsHandedOutOnceAndThenCleared) {
    SetErrorInfo(0, nullptr);
    ComPtr<IErrorInfo> info;
    EXPECT_EQ(GetErrorInfo(0, &info), S_FALSE);
    EXPECT_FALSE(info);

    EXPECT_EQ(ReportComError(E_INVALIDARG, L"Радиус должен быть больше нуля", L"srv"), E_INVALIDARG);
    ASSERT_EQ(GetErrorInfo(0, &info), S_OK);
    ASSERT_TRUE(info);
    EXPECT_EQ(Describe(info.get()), L"Радиус должен быть больше нуля");
    std::wstring source;
    info->GetSource(&source);
    EXPECT_EQ(source, L"srv");
    EXPECT_EQ(Count(info.get()), 1u);  // the holder owns the only reference now

    ComPtr<IErrorInfo> again;
    EXPECT_EQ(GetErrorInfo(0, &again), S_FALSE);
    EXPECT_FALSE(again);

    // A newer report replaces an older one that nobody fetched.
    ReportComError(E_FAIL, L"first");
    ReportComError(E_FAIL, L"second");
    ASSERT_EQ(GetErrorInfo(0, &info), S_OK);
    EXPECT_EQ(Describe(info.get()), L"second");
    EXPECT_EQ(GetErrorInfo(0, nullptr), E_POINTER);
}

TEST(Holder, CountsReferencesThroughCopiesMovesResetsAndOutArguments) {
    int destroyed = 0;
    {
        ComPtr<IProbe> a = ComPtr<IProbe>::Attach(new Probe(&destroyed));
        EXPECT_EQ(Count(a.get()), 1u);
        {
            ComPtr<IProbe> b = a;
            EXPECT_EQ(Count(a.get()), 2u);
            ComPtr<IProbe> c = std::move(b);
            EXPECT_FALSE(b);
            EXPECT_EQ(Count(a.get()), 2u);
            c = c;  // self-assignment keeps the reference
            EXPECT_EQ(Count(a.get()), 2u);
        }
        EXPECT_EQ(Count(a.get()), 1u);

        ComPtr<IDispatch> asDispatch;
        ASSERT_EQ(a.QueryInterface(asDispatch), S_OK);
        EXPECT_EQ(Count(a.get()), 2u);
        ComPtr<IErrorInfo> wrong;
        EXPECT_EQ(a.QueryInterface(wrong), E_NOINTERFACE);
        EXPECT_FALSE(wrong);
        asDispatch.Reset();
        EXPECT_FALSE(asDispatch);
        EXPECT_EQ(Count(a.get()), 1u);

        // As an out-argument the holder first lets go of what it held.
        ComPtr<IProbe> out = ComPtr<IProbe>::Attach(new Probe(&destroyed));
        IProbe** slot = &out;
        EXPECT_EQ(destroyed, 1);
        EXPECT_EQ(*slot, nullptr);
        *slot = ComPtr<IProbe>::Share(a.get()).Detach();
        EXPECT_EQ(Count(a.get()), 2u);
        EXPECT_EQ(out->Value(), 42);
        out = nullptr;
        EXPECT_EQ(Count(a.get()), 1u);
    }
    EXPECT_EQ(destroyed, 2);
}

TEST(VariantArray, KeepsBoundsAndElementsWhenResized) {
    Variant v = VarArrayCreate(0, 0, varDouble);
    ASSERT_EQ(v.Type(), VT_ARRAY | VT_R8);
    EXPECT_EQ(VarArrayLowBound(v), 0);
    EXPECT_EQ(VarArrayHighBound(v), 0);
    ASSERT_EQ(VarArrayRedim(v, 5), S_OK);
    EXPECT_EQ(VarArrayHighBound(v), 5);
    SafeArray* a = v.Array();
    for (LONG i = 0; i <= 5; ++i) ASSERT_EQ(a->PutDouble(i, i * 1.5), S_OK);
    ASSERT_EQ(VarArrayRedim(v, 2), S_OK);
    double x = 0;
    ASSERT_EQ(a->GetDouble(2, &x), S_OK);
    EXPECT_EQ(x, 3.0);
    EXPECT_EQ(a->GetDouble(3, &x), DISP_E_BADINDEX);
    EXPECT_EQ(a->PutDouble(-1, 0), DISP_E_BADINDEX);
    ASSERT_EQ(VarArrayRedim(v, 4), S_OK);
    ASSERT_EQ(a->GetDouble(4, &x), S_OK);
    EXPECT_EQ(x, 0.0);  // new elements start at zero
    EXPECT_EQ(VarArrayRedim(v, -2), DISP_E_BADINDEX);

    // A lower bound other than 0, and a fixed-size array that refuses to change.
    SafeArray* d = SafeArrayCreateVector(VT_DISPATCH, 1, 3);
    LONG lo = 0, hi = 0;
    SafeArrayGetLBound(d, 1, &lo);
    SafeArrayGetUBound(d, 1, &hi);
    EXPECT_EQ(lo, 1);
    EXPECT_EQ(hi, 3);
    EXPECT_EQ(d->PutDouble(1, 1.0), DISP_E_TYPEMISMATCH);
    d->SetFeatures(FADF_FIXEDSIZE);
    EXPECT_EQ(d->Redim(9), E_INVALIDARG);
    int destroyed = 0;
    {
        ComPtr<IProbe> p = ComPtr<IProbe>::Attach(new Probe(&destroyed));
        const LONG at = 2;
        ASSERT_EQ(SafeArrayPutElement(d, &at, p.get()), S_OK);
        EXPECT_EQ(Count(p.get()), 2u);  // the array holds a reference of its own
        Variant byRef = Variant::ArrayByRef(&d);
        EXPECT_EQ(byRef.Type(), VT_BYREF | VT_ARRAY | VT_DISPATCH);
        EXPECT_EQ(byRef.Array(), d);
        byRef.Clear();  // the referenced array stays with its owner
        EXPECT_EQ(Count(p.get()), 2u);
    }
    EXPECT_EQ(destroyed, 0);
    SafeArrayDestroy(d);
    EXPECT_EQ(destroyed, 1);
}

TEST(VariantValue, OmittedAndPoints) {
    const Variant omitted = TNoParam();
    EXPECT_TRUE(omitted.IsOmitted());
    EXPECT_EQ(omitted.Type(), VT_ERROR);
    EXPECT_EQ(omitted.ErrorCode(), DISP_E_PARAMNOTFOUND);
    EXPECT_FALSE(Variant::Error(E_FAIL).IsOmitted());
    EXPECT_FALSE(Variant().IsOmitted());
    const Variant p = MakePoint(1, 2);
    EXPECT_EQ(VarArrayHighBound(p), 2);
    double z = 9;
    p.Array()->GetDouble(2, &z);
    EXPECT_EQ(z, 0.0);
    EXPECT_EQ(Variant::String(L"ш").AsString(), L"ш");
    EXPECT_EQ(Variant::Int(5).AsDouble(), 5.0);
}

TEST(Initialisation, SecondCallSaysAlreadyAndTheLastUndoes) {
    ASSERT_FALSE(CoIsInitialized());
    EXPECT_EQ(CoInitialize(nullptr), S_OK);
    EXPECT_EQ(CoInitialize(nullptr), S_FALSE);
    CoUninitialize();
    EXPECT_TRUE(CoIsInitialized());
    CoUninitialize();
    EXPECT_FALSE(CoIsInitialized());
}

TEST(Registry, LookupAndCreationFailureCodes) {
    const CLSID clsid{0x12345678, 0x1, 0x2, {9, 9, 9, 9, 9, 9, 9, 9}};
    CLSID found;
    EXPECT_EQ(CLSIDFromProgID(L"Nobody.Here.1", &found), CO_E_CLASSSTRING);
    EXPECT_EQ(found, CLSID_NULL);
    void* pv = reinterpret_cast<void*>(1);
    EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_SERVER, IProbe::iid, &pv), CO_E_NOTINITIALIZED);
    EXPECT_EQ(pv, nullptr);

    CoInitialize(nullptr);
    EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_SERVER, IProbe::iid, &pv), REGDB_E_CLASSNOTREG);
    int made = 0;
    CoRegisterClass(L"Probe.Server.1", clsid, [&](REFIID riid, void** out) {
        ++made;
        ComPtr<IProbe> p = ComPtr<IProbe>::Attach(new Probe());
        return p->QueryInterface(riid, out);
    });
    ASSERT_EQ(CLSIDFromProgID(L"Probe.Server.1", &found), S_OK);
    EXPECT_EQ(found, clsid);
    ASSERT_EQ(CoCreateInstance(found, nullptr, CLSCTX_SERVER, IProbe::iid, &pv), S_OK);
    ComPtr<IProbe> p = ComPtr<IProbe>::Attach(static_cast<IProbe*>(pv));
    EXPECT_EQ(p->Value(), 42);
    EXPECT_EQ(Count(p.get()), 1u);
    EXPECT_EQ(CoCreateInstance(found, nullptr, CLSCTX_SERVER, IErrorInfo::iid, &pv), E_NOINTERFACE);
    EXPECT_EQ(made, 2);
    CoUnregisterClass(L"Probe.Server.1");
    EXPECT_EQ(CLSIDFromProgID(L"Probe.Server.1", &found), CO_E_CLASSSTRING);
    EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_SERVER, IProbe::iid, &pv), REGDB_E_CLASSNOTREG);
    CoUninitialize();
}

TEST(Text, Utf8AndWideConvertBothWays) {
    const std::string utf8 = "Велтор ⌀ 12";
    EXPECT_EQ(WideToUtf8(Utf8ToWide(utf8)), utf8);
    EXPECT_EQ(Utf8ToWide("\xD0"), std::wstring(1, wchar_t{0xFFFD}));  // a cut-off sequence
}

TEST(Text, BrokenUtf8GivesOneReplacementAndKeepsWhatFollows) {
    const std::wstring r(1, wchar_t{0xFFFD});
    const struct {
        const char* utf8;
        std::wstring wide;
    } cases[] = {
        {"\xE2" "A", r + L"A"},              // a lead byte near the end, then a whole character
        {"\xE2\x82" "A", r + L"A"},          // two bytes of three, then a whole character
        {"x\xE2\x82", L"x" + r},             // cut off at the end
        {"\x82" "A", r + L"A"},              // a stray continuation byte
        {"\xED\xA0\x80" "A", r + L"A"},      // an encoded surrogate
        {"\xF4\x90\x80\x80", r},           // beyond U+10FFFF
        {"\xF0\x9F\x99\x82", std::wstring(1, static_cast<wchar_t>(0x1F642))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(Utf8ToWide(c.utf8), c.wide);
    }
    // What cannot be a character is written as U+FFFD, never as bytes no reader takes.
    EXPECT_EQ(WideToUtf8(std::wstring{static_cast<wchar_t>(0xD800), static_cast<wchar_t>(0x110000)}),
              "\xEF\xBF\xBD\xEF\xBF\xBD");
}

}  // namespace
