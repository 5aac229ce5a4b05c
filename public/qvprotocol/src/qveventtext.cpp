#include "qveventtext.h"

namespace Quorvel {
namespace Protocol {

std::string replacePlaceholders(const std::string& text, const std::vector<Public::Base::Value>& values) {
    std::vector<std::string> keys, texts;
    keys.reserve(values.size());
    texts.reserve(values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        keys.push_back("%" + Public::Base::Value(static_cast<uint32_t>(i + 1)).toString());
        texts.push_back(values[i].toString());
    }
    std::string out;
    out.reserve(text.size());
    size_t at = 0;
    while (at < text.size()) {
        size_t key = keys.size();
        if (text[at] == '%') {
            for (size_t k = 0; k < keys.size(); ++k)
                if (text.compare(at, keys[k].size(), keys[k]) == 0) {
                    key = k;
                    break;
                }
        }
        if (key == keys.size()) {
            out += text[at++];
            continue;
        }
        out += texts[key];
        at += keys[key].size();
    }
    return out;
}

std::string translateText(const TranslateFunction& translate, const std::string& text) {
    return translate ? translate(text) : text;
}

std::string joinTexts(const std::vector<std::string>& items, const std::string& separator) {
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i != 0) out += separator;
        out += items[i];
    }
    return out;
}

}  // namespace Protocol
}  // namespace Quorvel
