// The COM run time and OLE Automation, as far as the program uses them: status codes,
// reference-counted interfaces with QueryInterface, interface holders, variant values with
// one-dimensional arrays, the thread's error object and the class registry behind
// CLSIDFromProgID / CoCreateInstance. Standard library only.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

// ---------------------------------------------------------------------------------------------
// Status codes
// ---------------------------------------------------------------------------------------------
using HRESULT = std::int32_t;
using ULONG = std::uint32_t;
using LONG = std::int32_t;
using DWORD = std::uint32_t;
using VARIANT_BOOL = std::int16_t;

constexpr VARIANT_BOOL VARIANT_TRUE = -1;
constexpr VARIANT_BOOL VARIANT_FALSE = 0;

constexpr HRESULT MakeHResult(std::uint32_t v) { return static_cast<HRESULT>(v); }

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = MakeHResult(0x80004001u);
constexpr HRESULT E_NOINTERFACE = MakeHResult(0x80004002u);
constexpr HRESULT E_POINTER = MakeHResult(0x80004003u);
constexpr HRESULT E_FAIL = MakeHResult(0x80004005u);
constexpr HRESULT E_UNEXPECTED = MakeHResult(0x8000FFFFu);
constexpr HRESULT E_ACCESSDENIED = MakeHResult(0x80070005u);
constexpr HRESULT E_OUTOFMEMORY = MakeHResult(0x8007000Eu);
constexpr HRESULT E_INVALIDARG = MakeHResult(0x80070057u);
constexpr HRESULT DISP_E_PARAMNOTFOUND = MakeHResult(0x80020004u);
constexpr HRESULT DISP_E_TYPEMISMATCH = MakeHResult(0x80020005u);
constexpr HRESULT DISP_E_BADINDEX = MakeHResult(0x8002000Bu);
constexpr HRESULT REGDB_E_CLASSNOTREG = MakeHResult(0x80040154u);
constexpr HRESULT CO_E_NOTINITIALIZED = MakeHResult(0x800401F0u);
constexpr HRESULT CO_E_CLASSSTRING = MakeHResult(0x800401F3u);

constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }

// Class contexts; the in-process server answers every one of them.
constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
constexpr DWORD CLSCTX_LOCAL_SERVER = 0x4;
constexpr DWORD CLSCTX_REMOTE_SERVER = 0x10;
constexpr DWORD CLSCTX_SERVER = CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER;

// ---------------------------------------------------------------------------------------------
// Identifiers
// ---------------------------------------------------------------------------------------------
struct GUID {
    std::uint32_t Data1 = 0;
    std::uint16_t Data2 = 0;
    std::uint16_t Data3 = 0;
    std::uint8_t Data4[8] = {};
};
constexpr bool operator==(const GUID& a, const GUID& b) {
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
    for (int i = 0; i < 8; ++i)
        if (a.Data4[i] != b.Data4[i]) return false;
    return true;
}
using IID = GUID;
using CLSID = GUID;
using REFIID = const IID&;
using REFCLSID = const CLSID&;
constexpr CLSID CLSID_NULL{};

// ---------------------------------------------------------------------------------------------
// Interfaces. Each interface names its identifier (`iid`) and its base (`Base`), so that a
// single-inheritance implementation can answer QueryInterface for the whole chain.
// ---------------------------------------------------------------------------------------------
struct IUnknown {
    static constexpr IID iid{0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
    virtual HRESULT QueryInterface(REFIID riid, void** ppv) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    ~IUnknown() = default;
};

struct IDispatch : IUnknown {
    using Base = IUnknown;
    static constexpr IID iid{0x00020400, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

protected:
    ~IDispatch() = default;
};

struct IErrorInfo : IUnknown {
    using Base = IUnknown;
    static constexpr IID iid{0x1CF2B120, 0x547D, 0x101B, {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19}};
    virtual HRESULT GetDescription(std::wstring* description) = 0;
    virtual HRESULT GetSource(std::wstring* source) = 0;

protected:
    ~IErrorInfo() = default;
};

struct ICreateErrorInfo : IUnknown {
    using Base = IUnknown;
    static constexpr IID iid{0x22F03340, 0x547D, 0x101B, {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19}};
    virtual HRESULT SetDescription(const wchar_t* description) = 0;
    virtual HRESULT SetSource(const wchar_t* source) = 0;

protected:
    ~ICreateErrorInfo() = default;
};

namespace com_detail {
template <class I>
void* CastIfInChain(I* p, REFIID riid) {
    if (riid == I::iid) return p;
    if constexpr (!std::is_same_v<I, IUnknown>)
        return CastIfInChain<typename I::Base>(static_cast<typename I::Base*>(p), riid);
    else
        return nullptr;
}
}  // namespace com_detail

// Reference counting and QueryInterface for an object that implements the interface chain
// ending in `I` (single inheritance). `Extra...` are further unrelated interfaces it answers.
template <class I>
class ComObject : public I {
public:
    HRESULT QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        *ppv = com_detail::CastIfInChain<I>(static_cast<I*>(this), riid);
        if (!*ppv) *ppv = QueryExtra(riid);
        if (!*ppv) return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override {
        ULONG left = --refs_;
        if (left == 0) delete this;
        return left;
    }

protected:
    ComObject() = default;
    virtual ~ComObject() = default;
    // A class that answers for interfaces outside its chain overrides this.
    virtual void* QueryExtra(REFIID) { return nullptr; }

private:
    std::atomic<ULONG> refs_{1};
};

// ---------------------------------------------------------------------------------------------
// Interface holder: holds one reference and releases it at the end of its scope.
// ---------------------------------------------------------------------------------------------
template <class I>
class ComPtr {
public:
    ComPtr() = default;
    ComPtr(std::nullptr_t) {}
    // Takes over a reference the caller owns (as a creating call hands it out).
    static ComPtr Attach(I* p) {
        ComPtr h;
        h.p_ = p;
        return h;
    }
    // Shares a reference: adds one of its own.
    static ComPtr Share(I* p) {
        if (p) p->AddRef();
        return Attach(p);
    }
    ComPtr(const ComPtr& o) : p_(o.p_) {
        if (p_) p_->AddRef();
    }
    ComPtr(ComPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    ComPtr& operator=(const ComPtr& o) {
        if (this != std::addressof(o)) {
            if (o.p_) o.p_->AddRef();
            Reset();
            p_ = o.p_;
        }
        return *this;
    }
    ComPtr& operator=(ComPtr&& o) noexcept {
        if (this != std::addressof(o)) {
            Reset();
            p_ = std::exchange(o.p_, nullptr);
        }
        return *this;
    }
    ComPtr& operator=(std::nullptr_t) {
        Reset();
        return *this;
    }
    ~ComPtr() { Reset(); }

    // Releases the held interface; the holder is empty afterwards.
    void Reset() {
        if (I* p = std::exchange(p_, nullptr)) p->Release();
    }
    I* Detach() { return std::exchange(p_, nullptr); }
    I* get() const { return p_; }
    I* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    bool IsEmpty() const { return p_ == nullptr; }

    // The holder as an out-argument: whatever it held is released first, so the callee
    // always writes into an empty holder and nothing leaks.
    I** operator&() {
        Reset();
        return &p_;
    }
    I** OutArg() { return &*this; }

    // Asks the held object for another interface into `out` (emptied first).
    template <class J>
    HRESULT QueryInterface(ComPtr<J>& out) const {
        out.Reset();
        if (!p_) return E_POINTER;
        void* pv = nullptr;
        HRESULT hr = p_->QueryInterface(J::iid, &pv);
        if (SUCCEEDED(hr)) out = ComPtr<J>::Attach(static_cast<J*>(pv));
        return hr;
    }

    friend bool operator==(const ComPtr& a, const ComPtr& b) { return a.p_ == b.p_; }

private:
    I* p_ = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Variant values and one-dimensional safe arrays
// ---------------------------------------------------------------------------------------------
using VARTYPE = std::uint16_t;
constexpr VARTYPE VT_EMPTY = 0;
constexpr VARTYPE VT_I4 = 3;
constexpr VARTYPE VT_R8 = 5;
constexpr VARTYPE VT_BSTR = 8;
constexpr VARTYPE VT_DISPATCH = 9;
constexpr VARTYPE VT_ERROR = 10;
constexpr VARTYPE VT_BOOL = 11;
constexpr VARTYPE VT_ARRAY = 0x2000;
constexpr VARTYPE VT_BYREF = 0x4000;
// Names the class library uses for the element types of VarArrayCreate.
constexpr VARTYPE varDouble = VT_R8;
constexpr VARTYPE varDispatch = VT_DISPATCH;

constexpr std::uint16_t FADF_FIXEDSIZE = 0x0010;

// A one-dimensional array of doubles or of dispatch interfaces with a lower bound.
class SafeArray {
public:
    SafeArray(VARTYPE elementType, LONG lowBound, ULONG count);
    VARTYPE ElementType() const { return elementType_; }
    LONG LowBound() const { return lowBound_; }
    LONG HighBound() const { return lowBound_ + static_cast<LONG>(Count()) - 1; }
    ULONG Count() const;
    void SetFeatures(std::uint16_t f) { features_ = f; }

    HRESULT Redim(LONG highBound);  // keeps the elements that stay in range
    HRESULT PutDouble(LONG index, double value);
    HRESULT GetDouble(LONG index, double* value) const;
    HRESULT PutDispatch(LONG index, IDispatch* value);  // the array keeps a reference of its own
    HRESULT GetDispatch(LONG index, ComPtr<IDispatch>* value) const;

    const std::vector<double>& Doubles() const { return doubles_; }
    const std::vector<ComPtr<IDispatch>>& Dispatches() const { return dispatches_; }

private:
    bool InRange(LONG index) const { return index >= lowBound_ && index <= HighBound(); }
    VARTYPE elementType_;
    LONG lowBound_;
    std::uint16_t features_ = 0;
    std::vector<double> doubles_;
    std::vector<ComPtr<IDispatch>> dispatches_;
};
using SAFEARRAY = SafeArray;

// The C-style array functions the program calls.
SAFEARRAY* SafeArrayCreateVector(VARTYPE elementType, LONG lowBound, ULONG count);
HRESULT SafeArrayDestroy(SAFEARRAY* array);
HRESULT SafeArrayPutElement(SAFEARRAY* array, const LONG* index, void* value);  // double* or IDispatch*
HRESULT SafeArrayGetLBound(SAFEARRAY* array, ULONG dim, LONG* bound);
HRESULT SafeArrayGetUBound(SAFEARRAY* array, ULONG dim, LONG* bound);

// A variant: empty, integer, double, boolean, wide string, error code, dispatch interface, an
// owned array, or an array held by reference (the caller keeps and destroys it).
class Variant {
public:
    Variant() = default;
    static Variant Int(LONG v);
    static Variant Double(double v);
    static Variant Bool(bool v);
    static Variant String(std::wstring v);
    static Variant Error(HRESULT code);
    static Variant Dispatch(ComPtr<IDispatch> v);
    static Variant OwnedArray(std::shared_ptr<SafeArray> array);
    static Variant ArrayByRef(SafeArray** arrayRef);

    VARTYPE Type() const;  // e.g. VT_ARRAY | VT_R8, VT_BYREF | VT_ARRAY | VT_DISPATCH
    bool IsEmpty() const { return Type() == VT_EMPTY; }
    bool IsOmitted() const { return Type() == VT_ERROR && ErrorCode() == DISP_E_PARAMNOTFOUND; }

    LONG AsInt() const;        // VT_I4 (or VT_BOOL as 0 / -1); 0 otherwise
    double AsDouble() const;   // VT_R8 or VT_I4; 0.0 otherwise
    bool AsBool() const;
    const std::wstring& AsString() const;  // empty text unless VT_BSTR
    HRESULT ErrorCode() const;             // S_OK unless VT_ERROR
    ComPtr<IDispatch> AsDispatch() const;

    // The array, owned or by reference; null when the variant holds none.
    SafeArray* Array() const;
    // Makes the variant empty; an owned array is freed, a referenced one is left to its owner.
    void Clear();

private:
    struct ArrayRef {
        SafeArray** ref;
    };
    struct ErrorValue {
        HRESULT code;
    };
    std::variant<std::monostate, LONG, double, bool, std::wstring, ErrorValue, ComPtr<IDispatch>,
                 std::shared_ptr<SafeArray>, ArrayRef>
        value_;
};
using VARIANT = Variant;

// Class-library style helpers for variant arrays of doubles.
Variant VarArrayCreate(LONG lowBound, LONG highBound, VARTYPE elementType);
HRESULT VarArrayRedim(Variant& v, LONG highBound);
LONG VarArrayLowBound(const Variant& v);
LONG VarArrayHighBound(const Variant& v);
// The omitted optional argument: a variant of type error holding DISP_E_PARAMNOTFOUND.
Variant TNoParam();
void VariantClear(Variant* v);

// A point array (x, y, z) as callers pass it to the server.
Variant MakePoint(double x, double y, double z = 0.0);

// ---------------------------------------------------------------------------------------------
// The thread's error object
// ---------------------------------------------------------------------------------------------
HRESULT CreateErrorInfo(ICreateErrorInfo** out);
HRESULT SetErrorInfo(ULONG reserved, IErrorInfo* info);  // null clears the pending object
// Hands out the pending object and clears it; S_FALSE and a null object when there is none.
HRESULT GetErrorInfo(ULONG reserved, IErrorInfo** out);
// For servers: leaves an error object with this description and returns `hr`.
HRESULT ReportComError(HRESULT hr, const std::wstring& description, const std::wstring& source = L"");

// ---------------------------------------------------------------------------------------------
// Initialisation and the class registry
// ---------------------------------------------------------------------------------------------
HRESULT CoInitialize(void* reserved);  // S_FALSE when this thread is already initialised
void CoUninitialize();
bool CoIsInitialized();  // for tests: the calling thread's state

using ClassFactory = std::function<HRESULT(REFIID riid, void** ppv)>;
// A server library registers its programmatic identifier and class identifier with a factory.
void CoRegisterClass(const std::wstring& progId, REFCLSID clsid, ClassFactory factory);
void CoUnregisterClass(const std::wstring& progId);
HRESULT CLSIDFromProgID(const wchar_t* progId, CLSID* clsid);
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID riid, void** ppv);

// ---------------------------------------------------------------------------------------------
// Text at the automation boundary: UTF-8 std::string <-> std::wstring
// ---------------------------------------------------------------------------------------------
std::wstring Utf8ToWide(const std::string& s);
std::string WideToUtf8(const std::wstring& s);

// The code point of UTF-8 at `i` in `s`, advancing `i` past it. A broken sequence gives one
// U+FFFD for its lead byte and the continuation bytes before the break (the next character is
// read whole); so do a cut-off sequence, an encoded surrogate and a value beyond U+10FFFF.
char32_t NextUtf8CodePoint(std::string_view s, std::size_t& i);
// Appends the UTF-8 bytes of a code point; a surrogate or a value beyond U+10FFFF as U+FFFD.
void AppendUtf8(std::string& out, char32_t cp);
// A character that may never stand in a path the drawing server takes, for it could end or
// change the statement that carries the path: a control character (C0, DEL, C1), the line and
// paragraph separators and the byte order mark.
bool IsControlCharacter(char32_t c);
