#pragma once

// Creates the ad and analytics layer's surviving objects, in order: the analysis manager with
// the ad controller and the device rules on one object (and the remote flags' listener), the
// in-game overlays, the session milestones, the attribution start-up, the connectivity gate
// and the sample callbacks subscriber. The splash scene calls it once; while the layer is
// up a second call does nothing. Before it, the app installs the services
// (Services::InstallFromDataDir) and hands over the device facts
// (DeviceSettingsManager::SetDeviceFacts).
void StartAdLayer();

// Every static of the layer back to its start value: policy switches, remote flags, the
// controller's and milestones' events, the device facts. For tests that build a fresh
// layer in each case; a process starts in this state.
void ResetAdLayerRunState();
