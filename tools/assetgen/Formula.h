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
    std::function<void(QPainter&, double X, double Y)> Paint = [](QPainter&, double, double) {};
};

class TMathStyle {
public:
    TMathStyle(QString FaceFamily, double EmSize) : Family(std::move(FaceFamily)), Size(EmSize) {}

    // The style of subscripts, superscripts and limits.
    TMathStyle Script() const { return {Family, Size * 0.66}; }
    double Em() const { return Size; }

    TMathBox Var(const QString& Letters) const; // italic: variables
    TMathBox Rm(const QString& Letters) const;  // upright: digits, names, brackets
    TMathBox Bin(const QString& Op) const;      // binary operator with medium spaces
    TMathBox Rel(const QString& Rel) const;     // relation with thick spaces
    TMathBox Space(double Em) const;

    TMathBox Row(const std::vector<TMathBox>& Items) const;
    TMathBox Sub(const TMathBox& Base, const TMathBox& Sub) const;
    TMathBox Sup(const TMathBox& Base, const TMathBox& Sup) const;
    TMathBox SubSup(const TMathBox& Base, const TMathBox& Sub, const TMathBox& Sup) const;
    TMathBox Frac(const TMathBox& Num, const TMathBox& Den) const;
    TMathBox Sum(const TMathBox& Lower, const TMathBox& Upper) const;
    TMathBox Parens(const TMathBox& Inner) const;
    // The lines of a system of equations, aligned left, with a curly brace before them.
    TMathBox System(const std::vector<TMathBox>& Lines) const;

    // Height of the fraction bars and of the middle of the minus sign above the baseline.
    double Axis() const { return Size * 0.26; }

private:
    TMathBox Text(const QString& Text, bool Italic) const;

    QString Family;
    double Size;
};
