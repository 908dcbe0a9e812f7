#pragma once
#include <optional>
#include <string>

class AdNetwork;

enum class AppStoreType { Unspecified, GooglePlay, AmazonStore, AppStore };

struct PurchaseRecord {
    std::string productId;
    std::string currencyCode;
    int quantity = 1;
    double unitPrice = 0;
    std::optional<std::string> transactionId;
    std::string receipt;
    std::optional<std::string> signature;
};

// The attribution service that connects with an API key, listens to the ad network's paid
// impressions and reports purchases.
class PurchaseAttributionService {
public:
    virtual ~PurchaseAttributionService() = default;
    virtual void SetApiKey(const std::string& apiKey) = 0;
    virtual void SetAppStoreType(AppStoreType store) = 0;
    virtual void Connect() = 0;
    // Listens to the revenue-paid callbacks of every format; a second call is ignored.
    virtual void SubscribeAdImpressions(AdNetwork& network) = 0;
    virtual void Transaction(const PurchaseRecord& purchase) = 0;
};
