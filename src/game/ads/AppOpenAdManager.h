// AppOpenAdManager: the app-open advert, one per launch. On its first frame the first instance
// registers itself (surviving scene loads) and loads the advert; the first load that succeeds
// shows it at once. Nothing loads again after it is dismissed or a load fails. It talks to the
// advertising SDK itself, not through the ad manager. A later instance (a second visit to the
// menu) destroys its own object.
//
// As with the ad manager, the SDK's reports are posted to a queue that runs in update(), so
// every field belongs to the main thread.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/core/ref.h"
#include "sdk/ads/ad_sdk.h"
#include "sdk/ads/main_thread_queue.h"

class AppOpenAdManager : public bt::Component {
    BT_COMPONENT(AppOpenAdManager, bt::Component)
public:
    static constexpr const char* kDefaultAppOpenID = "bt-app-open-1";
    static inline bt::Ref<AppOpenAdManager> instance;

    AppOpenAdManager() = default;
    AppOpenAdManager(const AppOpenAdManager& other);  // a template's copy: the unit id only

    std::string AppOpenID = kDefaultAppOpenID;
    std::unique_ptr<bt::ads::FullScreenAd> ad;  // the loaded advert
    bool isShowingAd = false;
    bool firstRunOnly = true;  // the automatic show after loading has not happened yet

    static AppOpenAdManager* Instance() { return instance.get(); }
    bool IsAdAvailable() const { return ad != nullptr; }
    void LoadAd();
    void ShowAdIfAvailable();

protected:
    void start() override;
    void update() override;
    void on_destroy() override;

private:
    static void Debugger(std::string_view msg);
    void on_loaded(bt::ads::AdLoadResult result);
    void on_event(const bt::ads::AdEvent& e);

    std::shared_ptr<bt::ads::MainThreadQueue> inbox_ = std::make_shared<bt::ads::MainThreadQueue>();
};
