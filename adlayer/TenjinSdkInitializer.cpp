/*
 * Configures and connects the purchase-attribution client, then passes completed purchases to it
 * as PurchaseRecord values. Start triggers the connection; the two purchase methods do not go
 * through instance, so they do not depend on that pointer being set.
 */
#include "adlayer/TenjinSdkInitializer.h"

#include "services/Services.h"

void TenjinSdkInitializer::TenjinConnect() {
    PurchaseAttributionService& client = Services::PurchaseAttribution();
    instance = &client;
    // The key and the store type are set before Connect opens the session.
    client.SetApiKey(tenjinKey);
    client.SetAppStoreType(AppStoreType::GooglePlay);
    client.Connect();
    client.SubscribeAdImpressions(Services::Ads());   // a second subscription is ignored
}

void TenjinSdkInitializer::CompletedAndroidPurchase(const std::string& ProductId, const std::string& CurrencyCode,
                                                    int Quantity, double UnitPrice, const std::string& Receipt,
                                                    const std::string& Signature) {
    // The fields are filled by position: the fifth is the transaction id, empty here, and the last
    // is the signature, empty for iOS.
    PurchaseRecord p{ProductId, CurrencyCode, Quantity, UnitPrice, std::nullopt, Receipt, Signature};
    Services::PurchaseAttribution().Transaction(p);
}

void TenjinSdkInitializer::CompletedIosPurchase(const std::string& ProductId, const std::string& CurrencyCode,
                                                int Quantity, double UnitPrice, const std::string& TransactionId,
                                                const std::string& Receipt) {
    PurchaseRecord p{ProductId, CurrencyCode, Quantity, UnitPrice, TransactionId, Receipt, std::nullopt};
    Services::PurchaseAttribution().Transaction(p);
}
