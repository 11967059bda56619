#include "server/dxf/Codec.h"

#include "server/ServerError.h"

namespace drawsrv::dxf {

[[noreturn]] void Broken(const Tag& at, const char* entity, const std::string& what) {
    Fail("строка " + std::to_string(at.line) + ": " + entity + ": " + what);
}

const Tag& Expect(const std::vector<Tag>& tags, std::size_t& i, int code, const char* entity) {
    if (i + 1 >= tags.size())
        Broken(tags.back(), entity, "данные оборваны (ожидался код " + std::to_string(code) + ")");
    const Tag& t = tags[++i];
    if (t.code != code)
        Broken(t, entity, "ожидался код " + std::to_string(code) + ", а стоит " + std::to_string(t.code));
    return t;
}

std::size_t Count(const Tag& t, std::size_t tagsLeft, const char* entity) {
    const long n = IntValue(t);
    if (n < 0 || static_cast<std::size_t>(n) > tagsLeft)
        Broken(t, entity, "неверное число элементов (" + std::to_string(n) + ")");
    return static_cast<std::size_t>(n);
}

}  // namespace drawsrv::dxf
