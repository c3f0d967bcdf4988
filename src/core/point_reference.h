// What the answer to a point question named, as the point resolver gives it
// back: the kind of answer and the point's number, each in its own field, so
// that no number has to stand for "none" or for "coordinates follow".
#pragma once

struct PointReference {
  enum class Kind {
    Point,        // a point of the table: a number within it (in use or not) or a name found
    NoPoint,      // the answer named no point
    Coordinates,  // the answer P: the caller asks the point's coordinates instead
  };

  Kind kind = Kind::NoPoint;
  // The point's number; with NoPoint the current point (CurrentPointNumber),
  // on which a caller that does not ask again goes on; 0 with Coordinates,
  // which names no point (number 0 is never a point).
  double number = 0;

  bool NamesPoint() const { return kind == Kind::Point; }
};
