/*
 * Loading and showing run through messages: the SDK callbacks only post to inbox_, and update()
 * later runs on_loaded and on_event from it. on_loaded takes ownership of the advert and triggers
 * the one automatic show; on_event matches each report to the held advert by id and frees it after
 * a dismissal or a failed show. A null ad means there is nothing to show.
 */
#include "game/ads/AppOpenAdManager.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/store/settings_store.h"
#include "sdk/ads/ads_service.h"

BT_REFLECT(AppOpenAdManager) {
    t.static_field("instance", &AppOpenAdManager::instance)
        .field("AppOpenID", &AppOpenAdManager::AppOpenID)
        .computed<bool>("ad", [](const AppOpenAdManager& m) { return m.IsAdAvailable(); })
        .readonly("isShowingAd", &AppOpenAdManager::isShowingAd)
        .readonly("firstRunOnly", &AppOpenAdManager::firstRunOnly)
        .op("LoadAd", &AppOpenAdManager::LoadAd)
        .op("ShowAdIfAvailable", &AppOpenAdManager::ShowAdIfAvailable);
}

// The other members take their defaults, so a copy gets its own inbox_ and never shares queued
// reports or the advert with its template.
AppOpenAdManager::AppOpenAdManager(const AppOpenAdManager& other) : bt::Component(other), AppOpenID(other.AppOpenID) {}

void AppOpenAdManager::Debugger(std::string_view msg) { bt::log("KivPlugin:: ", msg); }

void AppOpenAdManager::start() {
    // A duplicate leaves before LoadAd, so it requests no advert of its own.
    if (instance && instance != this) {
        bt::destroy(game_object());
        return;
    }
    instance = this;
    bt::Engine::get().dont_destroy_on_load(game_object());
    LoadAd();
}

void AppOpenAdManager::update() { inbox_->run_pending(); }

void AppOpenAdManager::on_destroy() {
    // The listener goes first, so the advert has nobody to report to while it is being released.
    if (ad) ad->clear_listener();
    ad.reset();
}

void AppOpenAdManager::LoadAd() {
    bt::Engine& engine = bt::Engine::get();
    // "ConsentValue" 2 is the consent to personalised adverts; nothing in the game stores it.
    const bool personalised = engine.store().get_int("ConsentValue", 0) == 2;
    // With nothing stored, get_int gives 0, personalised is false and "npa" is sent as "1".
    bt::ads::AdRequest request = bt::ads::AdRequest::Builder().add_extra("npa", personalised ? "0" : "1").build();
    auto* service = engine.service<bt::ads::AdsService>();
    if (!service) {
        Debugger("Failed to load the ad. (reason: this build has no advertising SDK)");
        return;
    }
    // The callback shares ownership of the queue, so a late answer can still be posted after this
    // component is gone. The raw this is used only by tasks that update() runs.
    service->sdk().load_full_screen(bt::ads::AdFormat::AppOpen, AppOpenID, request,
                                    [queue = inbox_, this](bt::ads::AdLoadResult result) {
                                        // The result owns the advert and cannot be copied; holding
                                        // it in a shared_ptr keeps the posted lambda copyable.
                                        auto parcel = std::make_shared<bt::ads::AdLoadResult>(std::move(result));
                                        queue->post([this, parcel] { on_loaded(std::move(*parcel)); });
                                    },
                                    bt::ads::AdOrientation::LandscapeLeft);
}

void AppOpenAdManager::on_loaded(bt::ads::AdLoadResult result) {
    if (!result.ad) {
        Debugger("Failed to load the ad. (reason: " + (result.error ? result.error->message : std::string()) + ")");
        return;
    }
    Debugger("AdLoaded Successfully");
    ad = std::move(result.ad);
    if (firstRunOnly) {
        // Cleared before the show, so an advert from a later LoadAd is only kept until someone
        // calls ShowAdIfAvailable.
        firstRunOnly = false;
        ShowAdIfAvailable();
    }
}

void AppOpenAdManager::ShowAdIfAvailable() {
    if (!ad || isShowingAd) {
        const std::string line = std::string("IsAdAvailable: ") + (ad ? "True" : "False");
        Debugger(line);
        Debugger(line);
        return;
    }
    Debugger("Functions Registered");
    // Set before show() so that the first reports are not missed.
    ad->set_listener([queue = inbox_, this](const bt::ads::AdEvent& e) { queue->post([this, e] { on_event(e); }); });
    Debugger("Show Ad Successfully Called");
    ad->show();
}

void AppOpenAdManager::on_event(const bt::ads::AdEvent& e) {
    // A queued report may run after its advert was freed or replaced by another load; the id check
    // drops it.
    if (!ad || ad->id() != e.ad_id) return;
    using K = bt::ads::AdEventKind;
    switch (e.kind) {
        case K::Dismissed:
            Debugger("Closed app open ad");
            // The advert can be freed here because this runs from the queue, not inside the
            // advert's own callback.
            ad.reset();
            isShowingAd = false;
            break;
        case K::FailedToShow:
            Debugger("Failed to present the ad (reason: " + e.message + ")");
            ad.reset();
            break;
        case K::Presented:
            Debugger("Displayed app open ad");
            isShowingAd = true;
            break;
        case K::Impression: Debugger("Recorded ad impression"); break;
        case K::Paid:
            // Micros are millionths of the currency unit: 1500000 stands for 1.5.
            Debugger("Received paid event. (currency: " + e.value.currency_code + ", value: " +
                     std::to_string(e.value.value_micros));
            break;
        default: break;
    }
}
