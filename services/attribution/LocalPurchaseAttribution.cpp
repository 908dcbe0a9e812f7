/*
 * Reports the store connection, paid ad impressions and purchases as events in the sink. SetApiKey
 * and SetAppStoreType only store values that Connect reads, so they must come before it.
 * Impressions arrive through ad network callbacks once subscribed, and neither they nor purchases
 * wait for Connect.
 */
#include "services/attribution/LocalPurchaseAttribution.h"

#include "engine/Log.h"
#include "services/ads/AdNetwork.h"

namespace {
const char* StoreName(AppStoreType s) {
    switch (s) {
        case AppStoreType::GooglePlay: return "googleplay";
        case AppStoreType::AmazonStore: return "amazon";
        case AppStoreType::AppStore: return "appstore";
        default: return "unspecified";
    }
}
}  // namespace

void LocalPurchaseAttribution::Connect() {
    // A missing key only warns; the connection still goes ahead and the event records has_api_key
    // as false.
    if (apiKey_.empty()) Log::Warning("attribution: connecting without an API key (set keys.attributionApiKey in services.json)");
    connected_ = true;
    sink_->Write("attribution", "connect", {{"app_store", std::string(StoreName(store_))}, {"has_api_key", !apiKey_.empty()}});
}

void LocalPurchaseAttribution::SubscribeAdImpressions(AdNetwork& network) {
    // The flag belongs to this object, not to the network, so a call with a different network is
    // ignored too.
    if (subscribed_) return;
    subscribed_ = true;
    for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen, AdFormat::Banner, AdFormat::Mrec}) {
        // One handler per format, all writing the same event; ad_format tells them apart. The
        // network may still hold the handler after this object is gone, hence the token check
        // before sink_ is used.
        network.Callbacks(f).revenuePaid.Subscribe([this, alive = token_.Get()](const std::string&, const AdInfo& ad) {
            if (!alive.Alive()) return;
            sink_->Write("attribution", "ad_impression",
                         {{"ad_format", ad.adFormat}, {"network", ad.networkName}, {"placement", ad.placement},
                          {"revenue", ad.revenue}, {"precision", ad.revenuePrecision}});
        });
    }
}

void LocalPurchaseAttribution::Transaction(const PurchaseRecord& p) {
    // Optional fields are reported by presence, so a transaction id that is set but empty still
    // counts as given.
    sink_->Write("attribution", "purchase",
                 {{"product_id", p.productId},
                  {"currency", p.currencyCode},
                  {"quantity", static_cast<std::int64_t>(p.quantity)},
                  {"unit_price", p.unitPrice},
                  {"has_transaction_id", p.transactionId.has_value()},
                  {"has_receipt", !p.receipt.empty()},
                  {"has_signature", p.signature.has_value()}});
}
