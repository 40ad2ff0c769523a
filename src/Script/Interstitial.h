#pragma once

// An interstitial request through the advert manager, which returns at once whether or not an
// advert is ready. The manager is reached without a check: a missing one throws the engine's
// RuntimeError.
void RequestInterstitial();
