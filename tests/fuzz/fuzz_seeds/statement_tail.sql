create table t2 (a number); delete from t /* open
