#include "server/entities/Model.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "server/ServerError.h"

namespace drawsrv {

std::string FormatNumber(double v) {
    if (!std::isfinite(v)) return std::isnan(v) ? "NaN" : (v > 0 ? "∞" : "-∞");
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6f", v);
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    if (s == "-0") s = "0";
    return s;
}

std::string FormatPoint(double x, double y) {
    std::string s = "(";
    s += FormatNumber(x);
    s += "; ";
    s += FormatNumber(y);
    s += ")";
    return s;
}

unsigned long NextObjectId() {
    static unsigned long next = 0;
    return ++next;
}

// ---------------------------------------------------------------------------------------------
int Document::Measurement() const {
    auto it = variables.find("MEASUREMENT");
    if (it == variables.end()) return 1;
    int v = 1;
    std::from_chars(it->second.data(), it->second.data() + it->second.size(), v);
    return v == 0 ? 0 : 1;
}

namespace {
int IntVariable(const std::map<std::string, std::string>& variables, const char* name, int unset) {
    auto it = variables.find(name);
    if (it == variables.end()) return unset;
    int v = unset;
    std::from_chars(it->second.data(), it->second.data() + it->second.size(), v);
    return v;
}
}  // namespace

int Document::CurrentLineweight() const { return IntVariable(variables, "CELWEIGHT", kLineweightByLayer); }

bool Document::ShowsLineweights() const { return IntVariable(variables, "LWDISPLAY", 0) != 0; }

std::shared_ptr<Entity> Document::Add(EntityData data, int color, std::string layer) {
    auto e = std::make_shared<Entity>();
    e->id = NextObjectId();
    e->color = color;
    e->layer = std::move(layer);
    e->data = std::move(data);
    entities_.push_back(e);
    return e;
}

void Document::Remove(Entity& entity) {
    if (entity.deleted) return;
    entity.deleted = true;
    ++deletedCount_;
    // Dropped in batches so that deleting many entities stays linear.
    if (deletedCount_ > 64 && deletedCount_ * 2 > entities_.size()) {
        std::erase_if(entities_, [](const std::shared_ptr<Entity>& e) { return e->deleted; });
        deletedCount_ = 0;
    }
}

}  // namespace drawsrv
