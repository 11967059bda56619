#include "Com.h"

#include <map>
#include <mutex>

// ---------------------------------------------------------------------------------------------
// SafeArray
// ---------------------------------------------------------------------------------------------
SafeArray::SafeArray(VARTYPE elementType, LONG lowBound, ULONG count)
    : elementType_(elementType), lowBound_(lowBound) {
    if (elementType_ == VT_DISPATCH)
        dispatches_.resize(count);
    else
        doubles_.resize(count, 0.0);
}

ULONG SafeArray::Count() const {
    return static_cast<ULONG>(elementType_ == VT_DISPATCH ? dispatches_.size() : doubles_.size());
}

HRESULT SafeArray::Redim(LONG highBound) {
    if (features_ & FADF_FIXEDSIZE) return E_INVALIDARG;
    if (highBound < lowBound_ - 1) return DISP_E_BADINDEX;
    const auto count = static_cast<std::size_t>(highBound - lowBound_ + 1);
    if (elementType_ == VT_DISPATCH)
        dispatches_.resize(count);
    else
        doubles_.resize(count, 0.0);
    return S_OK;
}

HRESULT SafeArray::PutDouble(LONG index, double value) {
    if (elementType_ != VT_R8) return DISP_E_TYPEMISMATCH;
    if (!InRange(index)) return DISP_E_BADINDEX;
    doubles_[static_cast<std::size_t>(index - lowBound_)] = value;
    return S_OK;
}

HRESULT SafeArray::GetDouble(LONG index, double* value) const {
    if (!value) return E_POINTER;
    if (elementType_ != VT_R8) return DISP_E_TYPEMISMATCH;
    if (!InRange(index)) return DISP_E_BADINDEX;
    *value = doubles_[static_cast<std::size_t>(index - lowBound_)];
    return S_OK;
}

HRESULT SafeArray::PutDispatch(LONG index, IDispatch* value) {
    if (elementType_ != VT_DISPATCH) return DISP_E_TYPEMISMATCH;
    if (!InRange(index)) return DISP_E_BADINDEX;
    dispatches_[static_cast<std::size_t>(index - lowBound_)] = ComPtr<IDispatch>::Share(value);
    return S_OK;
}

HRESULT SafeArray::GetDispatch(LONG index, ComPtr<IDispatch>* value) const {
    if (!value) return E_POINTER;
    if (elementType_ != VT_DISPATCH) return DISP_E_TYPEMISMATCH;
    if (!InRange(index)) return DISP_E_BADINDEX;
    *value = dispatches_[static_cast<std::size_t>(index - lowBound_)];
    return S_OK;
}

SAFEARRAY* SafeArrayCreateVector(VARTYPE elementType, LONG lowBound, ULONG count) {
    if (elementType != VT_R8 && elementType != VT_DISPATCH) return nullptr;
    return new SafeArray(elementType, lowBound, count);
}

HRESULT SafeArrayDestroy(SAFEARRAY* array) {
    delete array;
    return S_OK;
}

HRESULT SafeArrayPutElement(SAFEARRAY* array, const LONG* index, void* value) {
    if (!array || !index) return E_INVALIDARG;
    if (array->ElementType() == VT_DISPATCH) return array->PutDispatch(*index, static_cast<IDispatch*>(value));
    if (!value) return E_POINTER;
    return array->PutDouble(*index, *static_cast<double*>(value));
}

HRESULT SafeArrayGetLBound(SAFEARRAY* array, ULONG dim, LONG* bound) {
    if (!array || !bound) return E_INVALIDARG;
    if (dim != 1) return DISP_E_BADINDEX;
    *bound = array->LowBound();
    return S_OK;
}

HRESULT SafeArrayGetUBound(SAFEARRAY* array, ULONG dim, LONG* bound) {
    if (!array || !bound) return E_INVALIDARG;
    if (dim != 1) return DISP_E_BADINDEX;
    *bound = array->HighBound();
    return S_OK;
}

// ---------------------------------------------------------------------------------------------
// Variant
// ---------------------------------------------------------------------------------------------
Variant Variant::Int(LONG v) {
    Variant r;
    r.value_ = v;
    return r;
}
Variant Variant::Double(double v) {
    Variant r;
    r.value_ = v;
    return r;
}
Variant Variant::Bool(bool v) {
    Variant r;
    r.value_ = v;
    return r;
}
Variant Variant::String(std::wstring v) {
    Variant r;
    r.value_ = std::move(v);
    return r;
}
Variant Variant::Error(HRESULT code) {
    Variant r;
    r.value_ = ErrorValue{code};
    return r;
}
Variant Variant::Dispatch(ComPtr<IDispatch> v) {
    Variant r;
    r.value_ = std::move(v);
    return r;
}
Variant Variant::OwnedArray(std::shared_ptr<SafeArray> array) {
    Variant r;
    if (array) r.value_ = std::move(array);
    return r;
}
Variant Variant::ArrayByRef(SafeArray** arrayRef) {
    Variant r;
    if (arrayRef) r.value_ = ArrayRef{arrayRef};
    return r;
}

VARTYPE Variant::Type() const {
    switch (value_.index()) {
        case 0: return VT_EMPTY;
        case 1: return VT_I4;
        case 2: return VT_R8;
        case 3: return VT_BOOL;
        case 4: return VT_BSTR;
        case 5: return VT_ERROR;
        case 6: return VT_DISPATCH;
        case 7: return static_cast<VARTYPE>(VT_ARRAY | std::get<7>(value_)->ElementType());
        case 8: {
            SafeArray* a = *std::get<8>(value_).ref;
            return static_cast<VARTYPE>(VT_BYREF | VT_ARRAY | (a ? a->ElementType() : VT_EMPTY));
        }
    }
    return VT_EMPTY;
}

LONG Variant::AsInt() const {
    if (auto p = std::get_if<LONG>(&value_)) return *p;
    if (auto p = std::get_if<bool>(&value_)) return *p ? -1 : 0;
    return 0;
}
double Variant::AsDouble() const {
    if (auto p = std::get_if<double>(&value_)) return *p;
    if (auto p = std::get_if<LONG>(&value_)) return *p;
    return 0.0;
}
bool Variant::AsBool() const {
    if (auto p = std::get_if<bool>(&value_)) return *p;
    if (auto p = std::get_if<LONG>(&value_)) return *p != 0;
    return false;
}
const std::wstring& Variant::AsString() const {
    static const std::wstring empty;
    if (auto p = std::get_if<std::wstring>(&value_)) return *p;
    return empty;
}
HRESULT Variant::ErrorCode() const {
    if (auto p = std::get_if<ErrorValue>(&value_)) return p->code;
    return S_OK;
}
ComPtr<IDispatch> Variant::AsDispatch() const {
    if (auto p = std::get_if<ComPtr<IDispatch>>(&value_)) return *p;
    return {};
}
SafeArray* Variant::Array() const {
    if (auto p = std::get_if<std::shared_ptr<SafeArray>>(&value_)) return p->get();
    if (auto p = std::get_if<ArrayRef>(&value_)) return *p->ref;
    return nullptr;
}
void Variant::Clear() { value_ = std::monostate{}; }

Variant VarArrayCreate(LONG lowBound, LONG highBound, VARTYPE elementType) {
    if (highBound < lowBound - 1 || (elementType != VT_R8 && elementType != VT_DISPATCH)) return {};
    return Variant::OwnedArray(
        std::make_shared<SafeArray>(elementType, lowBound, static_cast<ULONG>(highBound - lowBound + 1)));
}

HRESULT VarArrayRedim(Variant& v, LONG highBound) {
    SafeArray* a = v.Array();
    if (!a) return DISP_E_TYPEMISMATCH;
    return a->Redim(highBound);
}

LONG VarArrayLowBound(const Variant& v) {
    SafeArray* a = v.Array();
    return a ? a->LowBound() : 0;
}

LONG VarArrayHighBound(const Variant& v) {
    SafeArray* a = v.Array();
    return a ? a->HighBound() : -1;
}

Variant TNoParam() { return Variant::Error(DISP_E_PARAMNOTFOUND); }

void VariantClear(Variant* v) {
    if (v) v->Clear();
}

Variant MakePoint(double x, double y, double z) {
    Variant v = VarArrayCreate(0, 2, varDouble);
    SafeArray* a = v.Array();
    a->PutDouble(0, x);
    a->PutDouble(1, y);
    a->PutDouble(2, z);
    return v;
}

// ---------------------------------------------------------------------------------------------
// Error objects
// ---------------------------------------------------------------------------------------------
namespace {

class ErrorObject : public ComObject<ICreateErrorInfo> {
public:
    HRESULT SetDescription(const wchar_t* description) override {
        description_ = description ? description : L"";
        return S_OK;
    }
    HRESULT SetSource(const wchar_t* source) override {
        source_ = source ? source : L"";
        return S_OK;
    }

private:
    // The same object answers as IErrorInfo, as the system's error object does.
    class Reader : public IErrorInfo {
    public:
        explicit Reader(ErrorObject* owner) : owner_(owner) {}
        virtual ~Reader() = default;
        HRESULT QueryInterface(REFIID riid, void** ppv) override { return owner_->QueryInterface(riid, ppv); }
        ULONG AddRef() override { return owner_->AddRef(); }
        ULONG Release() override { return owner_->Release(); }
        HRESULT GetDescription(std::wstring* d) override {
            if (!d) return E_POINTER;
            *d = owner_->description_;
            return S_OK;
        }
        HRESULT GetSource(std::wstring* s) override {
            if (!s) return E_POINTER;
            *s = owner_->source_;
            return S_OK;
        }

    private:
        ErrorObject* owner_;
    };
    void* QueryExtra(REFIID riid) override {
        if (riid == IErrorInfo::iid) return static_cast<IErrorInfo*>(&reader_);
        return nullptr;
    }
    std::wstring description_;
    std::wstring source_;
    Reader reader_{this};
};

thread_local IErrorInfo* t_pendingError = nullptr;
thread_local int t_initCount = 0;

struct Registration {
    CLSID clsid;
    ClassFactory factory;
};
std::mutex g_registryMutex;
std::map<std::wstring, Registration>& Registry() {
    static std::map<std::wstring, Registration> r;
    return r;
}

}  // namespace

HRESULT CreateErrorInfo(ICreateErrorInfo** out) {
    if (!out) return E_POINTER;
    *out = new ErrorObject();
    return S_OK;
}

HRESULT SetErrorInfo(ULONG, IErrorInfo* info) {
    if (info) info->AddRef();
    if (t_pendingError) t_pendingError->Release();
    t_pendingError = info;
    return S_OK;
}

HRESULT GetErrorInfo(ULONG, IErrorInfo** out) {
    if (!out) return E_POINTER;
    *out = std::exchange(t_pendingError, nullptr);
    return *out ? S_OK : S_FALSE;
}

HRESULT ReportComError(HRESULT hr, const std::wstring& description, const std::wstring& source) {
    ComPtr<ICreateErrorInfo> create;
    if (SUCCEEDED(CreateErrorInfo(&create))) {
        create->SetDescription(description.c_str());
        create->SetSource(source.c_str());
        ComPtr<IErrorInfo> info;
        if (SUCCEEDED(create.QueryInterface(info))) SetErrorInfo(0, info.get());
    }
    return hr;
}

// ---------------------------------------------------------------------------------------------
// Initialisation and registry
// ---------------------------------------------------------------------------------------------
HRESULT CoInitialize(void*) { return t_initCount++ == 0 ? S_OK : S_FALSE; }

void CoUninitialize() {
    if (t_initCount > 0 && --t_initCount == 0) SetErrorInfo(0, nullptr);
}

bool CoIsInitialized() { return t_initCount > 0; }

void CoRegisterClass(const std::wstring& progId, REFCLSID clsid, ClassFactory factory) {
    std::lock_guard lock(g_registryMutex);
    Registry()[progId] = Registration{clsid, std::move(factory)};
}

void CoUnregisterClass(const std::wstring& progId) {
    std::lock_guard lock(g_registryMutex);
    Registry().erase(progId);
}

HRESULT CLSIDFromProgID(const wchar_t* progId, CLSID* clsid) {
    if (!progId || !clsid) return E_INVALIDARG;
    std::lock_guard lock(g_registryMutex);
    auto it = Registry().find(progId);
    if (it == Registry().end()) {
        *clsid = CLSID_NULL;
        return CO_E_CLASSSTRING;
    }
    *clsid = it->second.clsid;
    return S_OK;
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (outer) return E_INVALIDARG;  // aggregation is not supported
    if (!(context & CLSCTX_SERVER)) return REGDB_E_CLASSNOTREG;
    if (t_initCount == 0) return CO_E_NOTINITIALIZED;
    ClassFactory factory;
    {
        std::lock_guard lock(g_registryMutex);
        for (auto& [id, reg] : Registry())
            if (reg.clsid == clsid) factory = reg.factory;
    }
    if (!factory) return REGDB_E_CLASSNOTREG;
    return factory(riid, ppv);
}

// ---------------------------------------------------------------------------------------------
// UTF-8 <-> wide
// ---------------------------------------------------------------------------------------------
char32_t NextUtf8CodePoint(std::string_view s, std::size_t& i) {
    const auto c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) return c;
    int extra;
    char32_t cp;
    if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07;
    } else {
        return 0xFFFD;
    }
    for (int k = 0; k < extra; ++k) {
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
    return cp;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::wstring Utf8ToWide(const std::string& s) {
    std::wstring out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) out.push_back(static_cast<wchar_t>(NextUtf8CodePoint(s, i)));
    return out;
}

std::string WideToUtf8(const std::wstring& s) {
    std::string out;
    out.reserve(s.size());
    for (wchar_t wc : s) AppendUtf8(out, static_cast<char32_t>(wc));
    return out;
}

bool IsControlCharacter(char32_t c) {
    return c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F) || c == 0x2028 || c == 0x2029 || c == 0xFEFF;
}
