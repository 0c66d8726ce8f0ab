#pragma once

#include <QFont>
#include <QPainter>
#include <QString>

#include <functional>
#include <vector>

// A small typesetter for the formulas of the theory page: boxes with a width, a
// height above the baseline and a depth below it, combined the way printed
// mathematics combines them (scripts, fractions, big sums with limits, fences).
struct TMathBox {
    double Width = 0;
    double Ascent = 0;
    double Descent = 0;
    // Paints the box with its baseline starting at (x, y).
    std::function<void(QPainter&, double x, double y)> Paint = [](QPainter&, double, double) {};
};

class TMathStyle {
public:
    TMathStyle(QString family, double size) : Family(std::move(family)), Size(size) {}

    // The style of subscripts, superscripts and limits.
    TMathStyle Script() const { return {Family, Size * 0.66}; }
    double Em() const { return Size; }

    TMathBox Var(const QString& text) const; // italic: variables
    TMathBox Rm(const QString& text) const;  // upright: digits, names, brackets
    TMathBox Bin(const QString& op) const;   // binary operator with medium spaces
    TMathBox Rel(const QString& rel) const;  // relation with thick spaces
    TMathBox Space(double em) const;

    TMathBox Row(const std::vector<TMathBox>& items) const;
    TMathBox Sub(const TMathBox& base, const TMathBox& sub) const;
    TMathBox Sup(const TMathBox& base, const TMathBox& sup) const;
    TMathBox SubSup(const TMathBox& base, const TMathBox& sub, const TMathBox& sup) const;
    TMathBox Frac(const TMathBox& num, const TMathBox& den) const;
    TMathBox Sum(const TMathBox& lower, const TMathBox& upper) const;
    TMathBox Parens(const TMathBox& inner) const;
    // The lines of a system of equations, aligned left, with a curly brace before them.
    TMathBox System(const std::vector<TMathBox>& lines) const;

    // Height of the fraction bars and of the middle of the minus sign above the baseline.
    double Axis() const { return Size * 0.26; }

private:
    TMathBox Text(const QString& text, bool italic) const;

    QString Family;
    double Size;
};
