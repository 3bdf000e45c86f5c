#pragma once

// The exit status of kalvetra-cli, as its help and the README list them. A command's steps
// return one of them; inside a command's class `using enum Exit::Status;` names them bare.
namespace Exit {
enum Status : int {
    Done = 0,
    NoAnswer = 1,
    Usage = 2,
    Refused = 3,
    Different = 4,
    HeldOtherwise = 5,
    Interrupted = 6
};
}  // namespace Exit
