#pragma once
// The messages of the item commands, which every window that edits items gives as they do.

#include <QString>

inline const QString FullListMessage =
    QStringLiteral("Seznam je plný, obsahuje již 10\u00a0000 položek. Další položku nelze přidat.");
inline const QString NotANumberX =
    QStringLiteral("POZOR, výraz X není reálné číslo, hodnota nebyla změněna!");
inline const QString NotANumberY =
    QStringLiteral("POZOR, výraz Y není reálné číslo, hodnota nebyla změněna!");
