) T                                             
