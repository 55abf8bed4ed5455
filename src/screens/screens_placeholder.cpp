// The design screens live in this folder.
