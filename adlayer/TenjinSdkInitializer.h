#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"

class PurchaseAttributionService;

// Connects the purchase-attribution service at start-up and reports purchases to it.
class TenjinSdkInitializer : public Component {
public:
    static inline Ref<TenjinSdkInitializer> initializer;
    std::string tenjinKey;   // the service's API key: a build setting, never logged
    PurchaseAttributionService* instance = nullptr;   // the client; fetched again at each use

    void TenjinConnect();
    void CompletedAndroidPurchase(const std::string& ProductId, const std::string& CurrencyCode, int Quantity,
                                  double UnitPrice, const std::string& Receipt, const std::string& Signature);
    void CompletedIosPurchase(const std::string& ProductId, const std::string& CurrencyCode, int Quantity,
                              double UnitPrice, const std::string& TransactionId, const std::string& Receipt);

    void Awake() override { initializer = Ref<TenjinSdkInitializer>(this); }
    void Start() override { TenjinConnect(); }
    std::string TypeName() const override { return "TenjinSdkInitializer"; }
};
