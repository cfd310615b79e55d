/*
 * Gathers string extras in a builder, copies them into a request and reads them back singly or as
 * one line.
 */
#include "sdk/ads/ad_request.h"

namespace bt::ads {

AdRequest::Builder& AdRequest::Builder::add_extra(std::string key, std::string value) {
    extras_[std::move(key)] = std::move(value);
    return *this;
}

AdRequest AdRequest::Builder::build() const {
    AdRequest r;
    // A copy, so the builder can be changed and built again without touching this request.
    r.extras_ = extras_;
    return r;
}

std::string AdRequest::extra(const std::string& key) const {
    auto it = extras_.find(key);
    return it == extras_.end() ? std::string() : it->second;
}

std::string AdRequest::describe() const {
    if (extras_.empty()) return "no extras";
    std::string out;
    // The map yields keys sorted, whatever the order of adding.
    for (const auto& [key, value] : extras_) out += (out.empty() ? "" : ", ") + key + "=" + value;
    return out;
}

}  // namespace bt::ads
