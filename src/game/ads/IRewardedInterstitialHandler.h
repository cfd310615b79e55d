// IRewardedInterstitialHandler: a receiver of a rewarded interstitial's outcome, called on the
// main thread in the frame after the advert was dismissed. Nothing in the game asks for a
// rewarded interstitial yet; this is what one would implement.
#pragma once

class IRewardedInterstitialHandler {
public:
    virtual ~IRewardedInterstitialHandler() = default;
    virtual void onRewardGranted() = 0;
    virtual void onRewardAdDismissedBeforeGrant() = 0;
};
