#pragma once

#include <QFont>
#include <QPainter>
#include <QString>

#include <functional>
#include <vector>

// A small typesetter for the formulas of the theory page: boxes with a width, a
// height above the baseline and a depth below it, combined the way printed
// mathematics combines them (scripts, fractions, big sums with limits, fences).
struct MathBox {
    double Width = 0;
    double Ascent = 0;
    double Descent = 0;
    // Paints the box with its baseline starting at (x, y).
    std::function<void(QPainter&, double x, double y)> Paint = [](QPainter&, double, double) {};
};

class MathStyle {
public:
    MathStyle(QString family, double size) : Family(std::move(family)), Size(size) {}

    // The style of subscripts, superscripts and limits.
    MathStyle Script() const { return {Family, Size * 0.66}; }
    double Em() const { return Size; }

    MathBox Var(const QString& text) const; // italic: variables
    MathBox Rm(const QString& text) const;  // upright: digits, names, brackets
    MathBox Bin(const QString& op) const;   // binary operator with medium spaces
    MathBox Rel(const QString& rel) const;  // relation with thick spaces
    MathBox Space(double em) const;

    MathBox Row(const std::vector<MathBox>& items) const;
    MathBox Sub(const MathBox& base, const MathBox& sub) const;
    MathBox Sup(const MathBox& base, const MathBox& sup) const;
    MathBox SubSup(const MathBox& base, const MathBox& sub, const MathBox& sup) const;
    MathBox Frac(const MathBox& num, const MathBox& den) const;
    MathBox Sum(const MathBox& lower, const MathBox& upper) const;
    MathBox Parens(const MathBox& inner) const;
    // The lines of a system of equations, aligned left, with a curly brace before them.
    MathBox System(const std::vector<MathBox>& lines) const;

    // Height of the fraction bars and of the middle of the minus sign above the baseline.
    double Axis() const { return Size * 0.26; }

private:
    MathBox Text(const QString& text, bool italic) const;

    QString Family;
    double Size;
};
