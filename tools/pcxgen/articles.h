#pragma once

#include <array>
#include <string_view>

#include "pictures.h"

namespace art {

// The pirate ship by hand, for the game test and the competition's painting:
// masts m, the flag F with its skull W, sails s lit and S shaded, the hull h
// and its keel H, lit windows y, gun ports k.
extern const std::array<std::string_view, 19> kPirateShip;

void AddLinkPictures(std::vector<Picture>& out);
void AddInlinePictures(std::vector<Picture>& out);
void AddSceneInlinePictures(std::vector<Picture>& out);  // TORONY, CDLEMEZ, BORITEK, KUPOLA
void AddScenePictures(std::vector<Picture>& out);        // PARTY, TUZ, ALAGUT
void AddGamePictures(std::vector<Picture>& out);         // KOKORONA, VASMADAR
void AddHandPictures(std::vector<Picture>& out);         // PCHAZ, EGER, PORTRE
void AddHardwarePictures(std::vector<Picture>& out);     // MONITOR, NYOMTATO, MODEM, HANGKART, LAPTOP, TEVE
void AddLessonPictures(std::vector<Picture>& out);       // KOCKA, FA, SZINEK, KIGYO, TRACKER, HULLAM
void AddPlayPictures(std::vector<Picture>& out);         // MOKUS, SAKK, KALOZ, VIRUS, TEGLA, TENGER
void AddWorldPictures(std::vector<Picture>& out);        // TERKEP, FOCI, HOLD, CSAPO, VILLAM, SZKENNER
void AddScreenPictures(std::vector<Picture>& out);       // BUNKER, GRAFVERS, SARKFENY, ALLOMAS
void AddSceneAndHumourPictures(std::vector<Picture>& out);  // GRAFIKUS, SZORNY, DEMO, AMIGA, HIBA, TABLA

}  // namespace art
