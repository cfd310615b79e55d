// TapListener: a component that wants taps (or clicks) on its 3D object also derives from this
// class, beside bt::Component, and overrides on_tap.
#pragma once

namespace bt {

class TapListener {
public:
    virtual ~TapListener() = default;
    virtual void on_tap() = 0;
};

}  // namespace bt
