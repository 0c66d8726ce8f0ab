#pragma once
// A class's worksheets as files: list-01.pdf … list-NN.pdf, the teacher's key klic.pdf (every
// sheet's sums, D, a, b and R², one block a sheet, sorted by code) and klic.csv (kod;n;a;b;R2 with
// a decimal comma). The command line and the window both write them through here.

#include "worksheets/SheetCode.h"
#include "worksheets/Worksheet.h"

#include <QByteArray>

#include <string>
#include <vector>

// The worksheet of a generated sheet: its items with their decimals, its fit, its code.
TWorksheet SheetWorksheet(const TSheet& Sheet, const TFitResult& Fit);

QByteArray TeacherKeyPdf(const std::vector<TSheet>& Sheets, int Digits);
// Full precision: the values `regrese --fit` prints for each sheet, with a decimal comma.
std::string TeacherKeyCsv(const std::vector<TSheet>& Sheets);

// "list-07.pdf": the sheet's file, numbered from 1 in the order drawn.
std::string SheetFileName(std::size_t Index);

// Makes Folder where only it is missing (its parent there). Empty when it is a folder to write
// into, else the message why not.
std::string PrepareFolder(const std::string& Folder);

// Writes every file into Folder, which must exist, each whole or not at all (WriteFileAtomically).
// Throws ETextFileError naming the file that could not be written, EChartPictureError for a PDF
// that could not be made.
void WriteClassSheets(const std::string& Folder, const std::vector<TSheet>& Sheets, int Digits);
