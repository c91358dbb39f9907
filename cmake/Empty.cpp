// A library made only of archives linked whole still needs one source of its own.
