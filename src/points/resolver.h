// The point reference resolver: turns the answer of a point question into a
// point number of the point table, lets the user choose when the answer is not
// enough (same-named points, the names by hundreds, the coordinate table screen),
// and carries out the command letters every point question shares.
//
// Every entry takes the answer in Answer and gives back the number of the point
// found; it leaves that number in ResolvedPointNumber too, where the answer "L"
// of a later question opens the coordinate table screen. With the point found
// go Answer := its name, LastPointAnswer := the answer it was found from,
// PointToDraw, and LastPointX/Y := its coordinates; the point is drawn
// highlighted (not while BrowseKey holds a carriage return).
//
// An answer that names no point prints "ｱﾘﾏｾﾝ" (not for an empty answer) and
// leaves ResolvedPointNumber := CurrentPointNumber, answered as NoPoint; with
// PointReaskFlag not 0 the resolver asks "NO. " again by itself until a point is
// found. The answers Q, W and Z do not return: they jump to RepeatLastCommand,
// SearchPointArea and PlotAllPoints. The answer I registers a new point typed by
// its coordinates and returns its number.
//
// Each entry gives back what the answer named (core/point_reference.h): its
// kind and the number it leaves in ResolvedPointNumber. The answer P
// (Coordinates) leaves ResolvedPointNumber as it was. The work point is not
// touched, except by a new point registered at "I".
#pragma once

#include "core/point_reference.h"

struct App;

// The full entry: the answer "P" (either case) is answered as Coordinates at
// once; every other answer as ResolvePointNumberOrName. P typed at a question
// the resolver asks again itself comes back here, so that every entry may give
// Coordinates.
PointReference ResolvePointReference(App& app);
// The answer as a number (a first digit 1 to 9 and a value within the table,
// in use or not), a name prefix followed by "=" (the names are listed and the
// question counts as unanswered), or a command, or a name compared exactly
// ("^" standing for a leading blank).
PointReference ResolvePointNumberOrName(App& app);
// The caller sets Answer to "L" and ResolvedPointNumber to the number at which
// the coordinate table screen opens; the number of the row chosen there comes
// back, with the same companions as a name found. The full entries open the
// screen at ResolvedPointNumber as well for the answer "L".
PointReference ResolvePointFromList(App& app);
