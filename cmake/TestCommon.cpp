// Gives every test folder's object library a source of its own, so a folder
// without shared helpers still has one to carry the precompiled headers.
