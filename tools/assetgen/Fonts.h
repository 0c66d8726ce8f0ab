#pragma once

#include <QFont>
#include <QString>

// The faces the pictures are drawn with, loaded from their files so that the
// result does not depend on what fontconfig would pick as a substitute.
struct TAssetFonts {
    QString Serif; // Liberation Serif: regular, italic, bold
    QString Sans;  // Liberation Sans: regular, bold
};

// Gives fontconfig the generator's own configuration (fonts.conf beside the sources), which knows
// no font but those LoadAssetFonts adds. Called before the application is created.
void UseOnlyAssetFonts();

// Loads the font files; throws std::runtime_error when one is missing.
TAssetFonts LoadAssetFonts();

// A font of the family at an exact pixel size, with the hinting fixed.
QFont PixelFont(const QString& Family, double PixelSize, bool Bold = false, bool Italic = false);
