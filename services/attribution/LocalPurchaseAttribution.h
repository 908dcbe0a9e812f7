#pragma once
#include <memory>
#include <string>

#include "services/LifeToken.h"
#include "services/analytics/AnalyticsSink.h"
#include "services/attribution/PurchaseAttributionService.h"

// Purchase attribution to the shared sink, tagged "attribution": "connect", "ad_impression"
// and "purchase" events. The API key, receipts and signatures are never written, only
// whether they were given.
class LocalPurchaseAttribution : public PurchaseAttributionService {
public:
    explicit LocalPurchaseAttribution(std::shared_ptr<AnalyticsSink> sink) : sink_(std::move(sink)) {}

    void SetApiKey(const std::string& apiKey) override { apiKey_ = apiKey; }
    void SetAppStoreType(AppStoreType store) override { store_ = store; }
    void Connect() override;
    void SubscribeAdImpressions(AdNetwork& network) override;
    void Transaction(const PurchaseRecord& purchase) override;

    bool Connected() const { return connected_; }
    bool SubscribedToImpressions() const { return subscribed_; }

private:
    std::shared_ptr<AnalyticsSink> sink_;
    std::string apiKey_;
    AppStoreType store_ = AppStoreType::Unspecified;
    bool connected_ = false;
    bool subscribed_ = false;
    LifeToken token_;
};
