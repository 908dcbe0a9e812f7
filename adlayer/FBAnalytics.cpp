/*
 * Forwards a custom event name to the analytics manager, logging it first with a prefix.
 */
#include "adlayer/FBAnalytics.h"

#include "adlayer/KeltoAnalysisManager.h"
#include "engine/Log.h"

void FBAnalytics::CustomEvent(const std::string& s) {
    KeltoAnalysisManager* m = KeltoAnalysisManager::instance();
    if (!m) return;
    Log::Info("Kelto_" + s);
    m->CustomEvent(s);
}
