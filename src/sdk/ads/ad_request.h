// AdRequest: what goes with a load — string extras such as "npa" (non-personalised adverts:
// "1" asks for them). Built with AdRequest::Builder:
//
//   AdRequest r = AdRequest::Builder().add_extra("npa", "0").build();
#pragma once

#include <map>
#include <string>

namespace bt::ads {

class AdRequest {
public:
    class Builder {
    public:
        Builder& add_extra(std::string key, std::string value);  // a later value for a key wins
        AdRequest build() const;

    private:
        std::map<std::string, std::string> extras_;
    };

    const std::map<std::string, std::string>& extras() const { return extras_; }
    // The extra's value, or empty when the request has none under `key`.
    std::string extra(const std::string& key) const;
    // "npa=0, x=y", or "no extras".
    std::string describe() const;

private:
    std::map<std::string, std::string> extras_;
};

}  // namespace bt::ads
