#pragma once

#include "pictures.h"

namespace art {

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

}  // namespace art
